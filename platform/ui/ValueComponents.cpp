/*
 * Converts animatable values into fixed-size component vectors, does arithmetic on them and
 * converts the result back, so every kind of value interpolates the same way. `of` picks the
 * layout from the variant's alternative, and `lerp` blends two vectors after unwrapping the
 * transform angle. `toValue` rebuilds a value of the kind given by `like`, and `interpolate`
 * chains the three.
 */
#include "ui/ValueComponents.h"

#include <cmath>
#include <numbers>

#include "ui/TransformDecomposition.h"

namespace ui {
namespace {

// Fills the first slots in argument order, since the comma fold runs left to right: make(3, 4)
// stores 3 in slot 0 and 4 in slot 1. The caller sets `size_` afterwards.
template <typename... Numbers>
ValueComponents make(Numbers... numbers) {
    ValueComponents components;
    std::size_t index = 0;
    ((components[index++] = numbers), ...);
    return components;
}

} // namespace

ValueComponents ValueComponents::of(const AnimatableValue& value) {
    ValueComponents result;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, double>) {
                result = make(v);
                result.size_ = 1;
            } else if constexpr (std::is_same_v<T, gfx::Point>) {
                result = make(v.x, v.y);
                result.size_ = 2;
            } else if constexpr (std::is_same_v<T, gfx::Rect>) {
                result = make(v.origin.x, v.origin.y, v.size.width, v.size.height);
                result.size_ = 4;
            } else if constexpr (std::is_same_v<T, gfx::Color>) {
                result = make(v.redComponent(), v.greenComponent(), v.blueComponent(), v.alphaComponent());
                result.size_ = 4;
            } else {
                // Any other alternative goes through the transform decomposition; the flag lets
                // `nearestAngleTo` find the angle in slot 5.
                const auto parts = TransformDecomposition::of(v);
                result = make(parts.translationX, parts.translationY, parts.scaleX, parts.scaleY, parts.shear, parts.angle);
                result.size_ = 6;
                result.transform_ = true;
            }
        },
        value);
    return result;
}

AnimatableValue ValueComponents::toValue(const AnimatableValue& like) const {
    const auto& c = values_;
    return std::visit(
        [&](const auto& v) -> AnimatableValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, double>) {
                // Each kind reads only the slots its layout uses; the slots past `size_` stay zero
                // from value initialisation.
                return c[0];
            } else if constexpr (std::is_same_v<T, gfx::Point>) {
                return gfx::Point{c[0], c[1]};
            } else if constexpr (std::is_same_v<T, gfx::Rect>) {
                return gfx::Rect(c[0], c[1], c[2], c[3]);
            } else if constexpr (std::is_same_v<T, gfx::Color>) {
                return gfx::Color::rgb(c[0], c[1], c[2], c[3]);
            } else {
                return TransformDecomposition{c[0], c[1], c[2], c[3], c[4], c[5]}.compose();
            }
        },
        like);
}

ValueComponents ValueComponents::operator+(const ValueComponents& other) const {
    // Size and transform flag come from the left operand, and only its first `size_` slots change.
    ValueComponents result = *this;
    for (std::size_t i = 0; i < size_; ++i) {
        result.values_[i] += other.values_[i];
    }
    return result;
}

ValueComponents ValueComponents::operator-(const ValueComponents& other) const {
    // Subtraction is addition of the negation, so it also keeps the left operand's size and flag.
    return *this + other * -1.0;
}

ValueComponents ValueComponents::operator*(double factor) const {
    ValueComponents result = *this;
    for (std::size_t i = 0; i < size_; ++i) {
        result.values_[i] *= factor;
    }
    return result;
}

ValueComponents ValueComponents::nearestAngleTo(const ValueComponents& other) const {
    if (!transform_ || !other.transform_) {
        return other;
    }
    constexpr double turn = 2.0 * std::numbers::pi;
    ValueComponents result = other;
    // std::remainder folds the difference into [-pi, pi]. From 350 to 10 degrees the raw -340
    // becomes +20, so the target angle becomes 370 degrees, which composes to the same rotation as
    // 10.
    result.values_[5] = values_[5] + std::remainder(other.values_[5] - values_[5], turn);
    return result;
}

ValueComponents ValueComponents::lerp(const ValueComponents& from, const ValueComponents& to, double t) {
    // t 0 gives `from` and t 1 gives the unwrapped `to`; t is not clamped, so values outside [0,
    // 1] extrapolate.
    return from + (from.nearestAngleTo(to) - from) * t;
}

AnimatableValue interpolate(const AnimatableValue& from, const AnimatableValue& to, double t) {
    // The result takes the kind of `to`.
    return ValueComponents::lerp(ValueComponents::of(from), ValueComponents::of(to), t).toValue(to);
}

} // namespace ui
