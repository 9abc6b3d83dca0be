#pragma once

#include <compare>
#include <string>
#include <variant>

#include "graphics/AffineTransform.h"
#include "graphics/Color.h"
#include "graphics/Point.h"
#include "graphics/Rect.h"

namespace ui {

/// The view properties the animation engine can move. `scalar` names a subclass's own number (the
/// visual-effect amount, a gradient position), stored in `PresentationOverrides::scalars` under its name;
/// `color` a subclass's own colour (a gradient stop, a tint), stored in `PresentationOverrides::colors`.
enum class AnimatableProperty {
    center,
    bounds,
    transform,
    alpha,
    backgroundColor,
    cornerRadius,
    shadowOpacity,
    scalar,
    color
};

/// One animatable property of a view: the property, and for `scalar` and `color` its name.
struct PropertyKey {
    AnimatableProperty property = AnimatableProperty::alpha;
    std::string name;

    static PropertyKey of(AnimatableProperty property) { return {property, {}}; }
    static PropertyKey scalar(std::string name) { return {AnimatableProperty::scalar, std::move(name)}; }
    static PropertyKey color(std::string name) { return {AnimatableProperty::color, std::move(name)}; }

    auto operator<=>(const PropertyKey&) const = default;
};

/// A model or presentation value of an animatable property.
using AnimatableValue = std::variant<double, gfx::Point, gfx::Rect, gfx::AffineTransform, gfx::Color>;

} // namespace ui
