/*
 * Drives the counting. `create` either shows the end value at once for a duration that isn't
 * positive, or starts a display link whose every frame calls `handleUpdate`. `handleUpdate` eases
 * the number towards the end value; once past the duration, it schedules `finish` a twelfth of the
 * duration later. `finish` shows the end value and drops the link. The link's closure holds the
 * animator strongly, so the animator lives until `finish` resets the link.
 */
#include "backgrounds/LabelAnimator.h"

#include <cmath>

#include "dispatch/DisplayLink.h"
#include "dispatch/Queue.h"
#include "foundation/Clock.h"
#include "ui/Label.h"

namespace vayuna {

std::shared_ptr<LabelAnimator> LabelAnimator::create(const std::shared_ptr<ui::Label>& label, std::intptr_t startValue,
                                                     std::intptr_t endValue, double duration, double startDate,
                                                     LabelType labelType) {
    auto animator = std::shared_ptr<LabelAnimator>(
        new LabelAnimator(label, startValue, endValue, duration, startDate, labelType));
    // Written as a negation so that a NaN duration also takes this path. No link is made here, so
    // `isFinished` is true from the start.
    if (!(duration > 0)) {
        animator->show(endValue);
        return animator;
    }
    // The frames keep the animator until its final step, as a link keeps its target: callers may let go.
    animator->displayLink_ = dispatch::DisplayLink::create([animator](double) { animator->handleUpdate(); });
    animator->displayLink_->add();
    return animator;
}

std::shared_ptr<LabelAnimator> LabelAnimator::create(const std::shared_ptr<ui::Label>& label, std::intptr_t startValue,
                                                     std::intptr_t endValue, double duration, LabelType labelType) {
    // The start date is the process clock's current time, so the first frame already counts from
    // now.
    return create(label, startValue, endValue, duration, foundation::Clock::current().now(), labelType);
}

LabelAnimator::LabelAnimator(const std::shared_ptr<ui::Label>& label, std::intptr_t startValue, std::intptr_t endValue,
                             double duration, double startDate, LabelType labelType)
    : label_(label),
      startValue_(startValue),
      endValue_(endValue),
      duration_(duration),
      startDate_(startDate),
      labelType_(labelType) {}

LabelAnimator::~LabelAnimator() {
    if (displayLink_) {
        displayLink_->invalidate();
    }
}

// A value outside the listed cases falls back to the bare number; `feelsLike` with "21" gives
// "Feels like 21°".
std::string LabelAnimator::formattedText(const std::string& number) const {
    switch (labelType_) {
    case LabelType::mainTemperature: return number + "°";
    case LabelType::feelsLike: return "Feels like " + number + "°";
    case LabelType::minTemp: return "↓" + number;
    case LabelType::maxTemp: return "↑" + number;
    case LabelType::humidity: return "Humidity: " + number + "%";
    }
    return number;
}

void LabelAnimator::show(std::intptr_t value) {
    if (const auto label = label_.lock()) {
        label->setText(formattedText(std::to_string(value)));
    }
}

void LabelAnimator::handleUpdate() {
    // Seconds since the start date. This is negative while a start date given to `create` is still
    // in the future.
    const double t = foundation::Clock::current().now() - startDate_;
    if (t <= duration_) {
        // Before the start date, frames change nothing and the label keeps whatever text it has.
        if (t < 0) {
            return;
        }
        const double p = t / duration_;
        // Example: start 10, end 20, duration 1 s, t = 0.5 gives p = 0.5, eased = 0.75, change 10,
        // so 10 + trunc(7.5) = 17.
        const double eased = 1 - (1 - p) * (1 - p);
        const auto change = static_cast<double>(endValue_ - startValue_);
        const auto value = startValue_ + static_cast<std::intptr_t>(std::trunc(eased * change));
        // Only the final step shows the end value. `trunc` rounds towards zero for falling counts
        // too, so a frame reaching it early is skipped.
        if (value != endValue_) {
            show(value);
        }
        return;
    }
    // Frames keep arriving after the duration until `finish` runs; the flag lets only the first of
    // them schedule the final step.
    if (finalStepScheduled_) {
        return;
    }
    finalStepScheduled_ = true;
    std::weak_ptr<LabelAnimator> weak = weak_from_this();
    // With a 1.2 s duration, the final step runs 0.1 s after the count ends. The weak capture
    // leaves the link as the only owner keeping the animator.
    dispatch::main().asyncAfter(duration_ / 12, [weak] {
        if (const auto self = weak.lock()) {
            self->finish();
        }
    });
}

void LabelAnimator::finish() {
    show(endValue_);
    if (displayLink_) {
        displayLink_->invalidate();
        // Resetting the link ends its closure's strong hold, so the animator can be freed once
        // callers let go.
        displayLink_.reset();
    }
}

} // namespace vayuna
