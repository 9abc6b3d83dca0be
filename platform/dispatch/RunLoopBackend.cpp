/*
 * Supplies the two ways a run loop sleeps. The system backend turns a process-clock deadline into
 * a bounded steady-clock wait. The virtual backend ignores deadlines and waits only for a
 * notification or the real limit. The backend is picked from the installed clock each time it is
 * asked for.
 */
#include "dispatch/RunLoopBackend.h"

#include <algorithm>

#include "foundation/Clock.h"

namespace dispatch {
namespace {

// A far deadline is waited for in slices, so a huge delay never overflows the steady clock.
constexpr double longestSleepSeconds = 3600.0;

void sleepUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                std::optional<RunLoopBackend::RealTime> limit) {
    if (limit) {
        wake.wait_until(lock, *limit);
    } else {
        wake.wait(lock);
    }
}

class SystemBackend final : public RunLoopBackend {
public:
    void sleep(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
               std::optional<double> deadline, std::optional<RealTime> realLimit) const override {
        if (!deadline) {
            sleepUntil(lock, wake, realLimit);
            return;
        }
        // A deadline already past clamps to 0, so the wait returns at once. One 5000 s away clamps
        // to 3600 s, and the caller re-checks and sleeps again.
        const double seconds = std::clamp(*deadline - foundation::Clock::current().now(), 0.0, longestSleepSeconds);
        auto limit = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(seconds));
        if (realLimit) {
            // Whichever comes sooner, the deadline or the caller's real limit, ends the wait.
            limit = std::min(limit, *realLimit);
        }
        sleepUntil(lock, wake, limit);
    }
};

class VirtualBackend final : public RunLoopBackend {
public:
    void sleep(std::unique_lock<std::mutex>& lock, std::condition_variable& wake, std::optional<double>,
               std::optional<RealTime> realLimit) const override {
        sleepUntil(lock, wake, realLimit);
    }
};

} // namespace

const RunLoopBackend& RunLoopBackend::forCurrentClock() {
    static const SystemBackend system;
    static const VirtualBackend virtualTime;
    // Chosen on each call, so the next wait after a clock is installed uses the matching backend.
    if (foundation::Clock::current().isVirtual()) {
        return virtualTime;
    }
    return system;
}

} // namespace dispatch
