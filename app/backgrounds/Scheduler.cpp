/*
 * Runs a closure on a repeating timer until a condition says stop. The timer's block holds the
 * scheduler strongly, so it lives on after its owner lets go, until stop drops the timer.
 */
#include "backgrounds/Scheduler.h"

#include "dispatch/Timer.h"

namespace vayuna {

Scheduler::~Scheduler() {
    if (timer_) {
        timer_->invalidate();
    }
}

void Scheduler::scheduleRepeatedly(std::function<void()> action, double interval, std::function<bool()> endCondition) {
    // Written as a negation, so NaN is rejected too.
    if (timer_ || !(interval > 0)) {
        return;
    }
    action_ = std::move(action);
    endCondition_ = std::move(endCondition);
    timer_ = dispatch::Timer::scheduledTimer(interval, true, [self = shared_from_this()](dispatch::Timer&) {
        self->doAction();
    });
}

void Scheduler::doAction() {
    // After stop both closures are empty, so a late tick stops instead of acting.
    if (action_ && endCondition_ && !endCondition_()) {
        action_();
        return;
    }
    stop();
}

void Scheduler::stop() {
    // The timer's block holds this scheduler: keep it alive until the end of this call.
    const auto timer = std::move(timer_);
    action_ = nullptr;
    endCondition_ = nullptr;
    if (timer) {
        timer->invalidate();
    }
}

} // namespace vayuna
