#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "graphics/AffineTransform.h"
#include "graphics/Color.h"
#include "graphics/Point.h"
#include "graphics/Rect.h"

namespace ui {

/// Presentation values that replace a view's model values while something (the animation engine) is
/// moving them. Unset fields mean "draw the model value". The store says nothing about how values are
/// computed: the animation engine writes the whole store each frame through `View::setPresentationOverrides`
/// and clears it when its animations end. Spaces match the model properties they stand in for.
struct PresentationOverrides {
    /// Superview space.
    std::optional<gfx::Point> center;
    /// Own (bounds) space.
    std::optional<gfx::Rect> bounds;
    /// Applied about the centre, in superview space.
    std::optional<gfx::AffineTransform> transform;
    std::optional<double> alpha;
    std::optional<gfx::Color> backgroundColor;
    std::optional<double> cornerRadius;
    std::optional<double> shadowOpacity;
    /// Other animatable numbers by property name, for subclasses' own properties (read with
    /// `View::presentationScalar`).
    std::map<std::string, double, std::less<>> scalars;

    /// True when nothing is overridden.
    bool isEmpty() const {
        return !center && !bounds && !transform && !alpha && !backgroundColor && !cornerRadius && !shadowOpacity &&
               scalars.empty();
    }

    bool operator==(const PresentationOverrides&) const = default;
};

} // namespace ui
