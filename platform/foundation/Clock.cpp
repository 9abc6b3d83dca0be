/*
 * Keeps the process clock as an atomic pointer into a list of clocks that is only ever appended
 * to, so current() reads it without locking. The virtual clock moves forward through
 * compare-and-swap loops.
 */
#include "foundation/Clock.h"

#include <chrono>
#include <mutex>
#include <vector>

namespace foundation {
namespace {

struct ClockRegistry {
    std::mutex mutex;
    std::vector<std::shared_ptr<Clock>> keptAlive{std::make_shared<SystemClock>()};
    std::atomic<Clock*> current{keptAlive.front().get()};
};

ClockRegistry& clockRegistry() {
    static ClockRegistry instance;
    return instance;
}

} // namespace

Clock& Clock::current() {
    return *clockRegistry().current.load(std::memory_order_acquire);
}

void Clock::install(std::shared_ptr<Clock> clock) {
    if (!clock) {
        return;
    }
    auto& reg = clockRegistry();
    std::lock_guard lock(reg.mutex);
    reg.current.store(clock.get(), std::memory_order_release);
    reg.keptAlive.push_back(std::move(clock));
}

double SystemClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void VirtualClock::advance(double seconds) {
    // Written as !(seconds > 0) so NaN is ignored along with zero and negative values.
    if (!(seconds > 0)) {
        return;
    }
    double expected = now_.load(std::memory_order_acquire);
    while (!now_.compare_exchange_weak(expected, expected + seconds, std::memory_order_acq_rel)) {
    }
}

void VirtualClock::advanceTo(double seconds) {
    double expected = now_.load(std::memory_order_acquire);
    // The loop stops once the clock already reads `seconds` or later. A failed swap reloads
    // expected, so a concurrent advance is never undone.
    while (seconds > expected && !now_.compare_exchange_weak(expected, seconds, std::memory_order_acq_rel)) {
    }
}

} // namespace foundation
