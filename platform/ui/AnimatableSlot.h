#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "graphics/Color.h"
#include "ui/AnimationCapture.h"
#include "ui/View.h"

namespace ui {

/// A subclass's own animatable value, a number or a colour: it stores the model value and reports
/// changes, so that setting it inside an animation block animates it. What is drawn is
/// `presented(owner)`: the engine's presentation value while it moves, else the model value. A change of
/// the presentation value redraws the owner (`View::draw` runs again). Use it as `AnimatableScalar` or
/// `AnimatableColor`.
template <typename T>
class AnimatableSlot {
    static_assert(std::is_same_v<T, double> || std::is_same_v<T, gfx::Color>);

public:
    /// `name` is the key in the presentation overrides; unique within the owning view.
    AnimatableSlot(std::string name, T initial) : name_(std::move(name)), value_(initial) {}

    const std::string& name() const { return name_; }
    /// The model value.
    const T& value() const { return value_; }
    /// Stores `value` and, inside an animation block, animates `owner` towards it.
    void set(View& owner, T value) {
        if (value == value_) {
            return;
        }
        const T before = std::exchange(value_, std::move(value));
        AnimationCapture::propertyDidChange(owner, key(), before, value_);
    }
    /// What `owner` should draw now.
    T presented(const View& owner) const {
        if constexpr (std::is_same_v<T, double>) {
            return owner.presentationScalar(name_, value_);
        } else {
            return owner.presentationColor(name_, value_);
        }
    }

private:
    PropertyKey key() const {
        if constexpr (std::is_same_v<T, double>) {
            return PropertyKey::scalar(name_);
        } else {
            return PropertyKey::color(name_);
        }
    }

    std::string name_;
    T value_;
};

} // namespace ui
