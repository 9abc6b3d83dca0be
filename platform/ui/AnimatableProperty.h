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
/// visual-effect amount, a gradient stop), stored in `PresentationOverrides::scalars` under its name.
enum class AnimatableProperty { center, bounds, transform, alpha, backgroundColor, cornerRadius, shadowOpacity, scalar };

/// One animatable property of a view: the property, and for `scalar` its name.
struct PropertyKey {
    AnimatableProperty property = AnimatableProperty::alpha;
    std::string name;

    static PropertyKey of(AnimatableProperty property) { return {property, {}}; }
    static PropertyKey scalar(std::string name) { return {AnimatableProperty::scalar, std::move(name)}; }

    auto operator<=>(const PropertyKey&) const = default;
};

/// A model or presentation value of an animatable property.
using AnimatableValue = std::variant<double, gfx::Point, gfx::Rect, gfx::AffineTransform, gfx::Color>;

} // namespace ui
