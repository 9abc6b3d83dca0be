#pragma once

#include "ui/AnimatableSlot.h"

namespace ui {

/// A subclass's own animatable number (the visual-effect amount, a gradient's position).
///
///     class EffectView : public ui::View {
///         ui::AnimatableScalar amount_{"visualEffect.amount", 0.0};
///     public:
///         void setAmount(double value) { amount_.set(*this, value); setNeedsDisplay(); }
///     };
using AnimatableScalar = AnimatableSlot<double>;

} // namespace ui
