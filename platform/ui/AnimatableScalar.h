#pragma once

#include <string>
#include <utility>

#include "ui/AnimationCapture.h"
#include "ui/View.h"

namespace ui {

/// A subclass's own animatable number (the visual-effect amount, a gradient's position): it stores the
/// model value and reports changes, so that setting it inside an animation block animates it. What is
/// drawn is `presented(owner)`: the engine's presentation value while it moves, else the model value.
///
///     class EffectView : public ui::View {
///         ui::AnimatableScalar amount_{"visualEffect.amount", 0.0};
///     public:
///         void setAmount(double value) { amount_.set(*this, value); setNeedsDisplay(); }
///     };
class AnimatableScalar {
public:
    /// `name` is the key in `PresentationOverrides::scalars`; unique within the owning view.
    AnimatableScalar(std::string name, double initial) : name_(std::move(name)), value_(initial) {}

    const std::string& name() const { return name_; }
    /// The model value.
    double value() const { return value_; }
    /// Stores `value` and, inside an animation block, animates `owner` towards it.
    void set(View& owner, double value) {
        if (value == value_) {
            return;
        }
        const double before = std::exchange(value_, value);
        AnimationCapture::propertyDidChange(owner, PropertyKey::scalar(name_), before, value_);
    }
    /// What `owner` should draw now.
    double presented(const View& owner) const { return owner.presentationScalar(name_, value_); }

private:
    std::string name_;
    double value_ = 0.0;
};

} // namespace ui
