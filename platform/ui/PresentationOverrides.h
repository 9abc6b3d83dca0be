#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "graphics/AffineTransform.h"
#include "graphics/Color.h"
#include "graphics/Point.h"
#include "graphics/Rect.h"
#include "graphics/Vector.h"

namespace ui {

/// Presentation values that replace a view's model values while something (the animation engine) is
/// moving them. Unset fields mean "draw the model value". The store says nothing about how values are
/// computed: the animation engine writes the whole store each frame through `View::setPresentationOverrides`
/// and clears it when its animations end. Spaces match the model properties they stand in for.
///
/// All fields but `centerOffset` are absolute: they replace a model value. `centerOffset` is relative (motion
/// effects): it moves the drawn centre, whatever that is, so the view follows model changes of its centre
/// without the engine recomputing anything.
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
    /// Other animatable colours by property name (gradient stops, tints; read with
    /// `View::presentationColor`).
    std::map<std::string, gfx::Color, std::less<>> colors;
    /// Added to the drawn centre (superview space).
    std::optional<gfx::Vector> centerOffset;

    /// True when nothing is overridden.
    bool isEmpty() const {
        return !center && !bounds && !transform && !alpha && !backgroundColor && !cornerRadius &&
               !shadowOpacity && scalars.empty() && colors.empty() && !centerOffset;
    }

    bool operator==(const PresentationOverrides&) const = default;
};

} // namespace ui
