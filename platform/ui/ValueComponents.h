#pragma once

#include <array>
#include <cstddef>

#include "ui/AnimatableProperty.h"

namespace ui {

/// An animatable value as a short vector of numbers, the space in which animations interpolate and add.
///
/// Numbers are one component, points two (x, y), rectangles four (x, y, width, height), colours four
/// (straight red, green, blue, alpha) and transforms six: translation x and y, scale x and y, shear and
/// rotation angle (see `TransformDecomposition`). A value converts back into the kind it came from.
class ValueComponents {
public:
    static constexpr std::size_t capacity = 6;

    ValueComponents() = default;
    /// The components of `value`.
    static ValueComponents of(const AnimatableValue& value);
    /// The value these components stand for, of the same kind as `like`.
    AnimatableValue toValue(const AnimatableValue& like) const;

    std::size_t size() const { return size_; }
    double operator[](std::size_t index) const { return values_[index]; }
    double& operator[](std::size_t index) { return values_[index]; }
    /// True for the six components of a transform, whose last one is an angle.
    bool isTransform() const { return transform_; }

    ValueComponents operator+(const ValueComponents& other) const;
    ValueComponents operator-(const ValueComponents& other) const;
    ValueComponents operator*(double factor) const;
    /// `other` moved by whole turns so that its angle lies within half a turn of this one's; other kinds
    /// come back unchanged. Keeps a rotation from 350 to 10 degrees turning 20 degrees, not 340.
    ValueComponents nearestAngleTo(const ValueComponents& other) const;
    /// A + (B - A) * t.
    static ValueComponents lerp(const ValueComponents& from, const ValueComponents& to, double t);

    bool operator==(const ValueComponents&) const = default;

private:
    std::array<double, capacity> values_{};
    std::size_t size_ = 0;
    bool transform_ = false;
};

/// The value a fraction `t` of the way from `from` to `to` (both of one kind), interpolated in component
/// space: transforms through their decomposition, colours per straight component.
AnimatableValue interpolate(const AnimatableValue& from, const AnimatableValue& to, double t);

} // namespace ui
