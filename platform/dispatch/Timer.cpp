#include "dispatch/Timer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dispatch/EventQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/Console.h"

namespace dispatch {
namespace {

constexpr double shortestRepeatInterval = 0.0001;

void requireTimersOnMain() {
    if (!RunLoop::main().isCurrent()) {
        foundation::fatalError("Timers are scheduled and invalidated on the main thread only.");
    }
}

} // namespace

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, bool repeats, Block block) {
    requireTimersOnMain();
    if (!block) {
        foundation::fatalError("A timer needs a block.");
    }
    auto timer = std::make_shared<Timer>(CreateKey{}, interval, repeats, std::move(block));
    timer->scheduleAt(foundation::Clock::current().now() + std::max(0.0, interval));
    return timer;
}

Timer::Timer(CreateKey, double interval, bool repeats, Block block)
    : interval_(repeats ? std::max(interval, shortestRepeatInterval) : std::max(interval, 0.0)),
      repeats_(repeats), block_(std::move(block)) {}

Timer::~Timer() = default;

void Timer::scheduleAt(double deadline) {
    deadline_ = deadline;
    scheduledId_ = RunLoop::main().schedule(deadline, [self = shared_from_this()] { self->fireScheduled(); });
}

void Timer::invalidate() {
    requireTimersOnMain();
    if (!valid_) {
        return;
    }
    valid_ = false;
    const auto id = std::exchange(scheduledId_, 0);
    // The block goes with the run loop's reference, so a timer captured by its own block can die.
    auto block = std::move(block_);
    RunLoop::main().cancel(id);
}

double Timer::nextDeadlineAfter(double previous, double now) const {
    double next = previous + interval_;
    if (next <= now) {
        next = previous + interval_ * (std::floor((now - previous) / interval_) + 1);
    }
    return next;
}

void Timer::fireScheduled() {
    if (!valid_) {
        return;
    }
    scheduledId_ = 0;
    if (repeats_) {
        // Scheduled before the block runs, so the block may invalidate the timer or read its next date.
        scheduleAt(nextDeadlineAfter(deadline_, foundation::Clock::current().now()));
    }
    fire();
}

void Timer::fire() {
    if (!valid_) {
        return;
    }
    // A copy, so the block survives an invalidate() from inside itself.
    auto block = block_;
    auto self = shared_from_this();
    detail::runGuarded([&] { block(*this); });
    if (!repeats_) {
        invalidate();
    }
}

} // namespace dispatch
