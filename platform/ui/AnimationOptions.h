#pragma once

#include <cstdint>

#include "ui/TimingCurve.h"

namespace ui {

/// Options of view and keyframe animations; combine them with `|`.
///
///     ui::animate(0.25, 0, ui::AnimationOptions::allowUserInteraction | ui::AnimationOptions::curveLinear, ...);
class AnimationOptions {
public:
    /// Touches reach the animating views (without it they pass them by while the animation runs).
    static const AnimationOptions allowUserInteraction;
    /// Start from what is on screen. Every animation here does (they add up, see ui-animation.md); the
    /// option is accepted for the product's calls.
    static const AnimationOptions beginFromCurrentState;
    static const AnimationOptions curveEaseInOut;
    static const AnimationOptions curveEaseIn;
    static const AnimationOptions curveEaseOut;
    static const AnimationOptions curveLinear;
    /// Keyframes: straight lines between the keyframe values (the default).
    static const AnimationOptions calculationModeLinear;
    /// Keyframes: a smooth curve through the keyframe values.
    static const AnimationOptions calculationModeCubic;

    constexpr AnimationOptions() = default;

    constexpr AnimationOptions operator|(AnimationOptions other) const { return AnimationOptions(bits_ | other.bits_); }
    /// True when every option of `other` is set here.
    constexpr bool contains(AnimationOptions other) const { return (bits_ & other.bits_) == other.bits_; }
    /// The curve these options choose: ease-in-out unless another curve is set.
    TimingCurve curve() const;

    constexpr bool operator==(const AnimationOptions&) const = default;

private:
    constexpr explicit AnimationOptions(std::uint32_t bits) : bits_(bits) {}

    std::uint32_t bits_ = 0;
};

inline constexpr AnimationOptions AnimationOptions::allowUserInteraction{1U << 0};
inline constexpr AnimationOptions AnimationOptions::beginFromCurrentState{1U << 1};
inline constexpr AnimationOptions AnimationOptions::curveEaseInOut{1U << 2};
inline constexpr AnimationOptions AnimationOptions::curveEaseIn{1U << 3};
inline constexpr AnimationOptions AnimationOptions::curveEaseOut{1U << 4};
inline constexpr AnimationOptions AnimationOptions::curveLinear{1U << 5};
inline constexpr AnimationOptions AnimationOptions::calculationModeLinear{1U << 6};
inline constexpr AnimationOptions AnimationOptions::calculationModeCubic{1U << 7};

inline TimingCurve AnimationOptions::curve() const {
    if (contains(curveLinear)) {
        return TimingCurve::linear();
    }
    if (contains(curveEaseIn)) {
        return TimingCurve::easeIn();
    }
    if (contains(curveEaseOut)) {
        return TimingCurve::easeOut();
    }
    return TimingCurve::easeInOut();
}

} // namespace ui
