/*
 * Drives the main run loop against a virtual clock. Construction and destruction reset the loop
 * and swap the process clock, then wake every pump so waiting queues pick the matching backend.
 * Time moves only through advance, which steps the clock deadline by deadline.
 */
#include "dispatch/TestDriver.h"

#include <algorithm>
#include <chrono>

#include "dispatch/EventQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/Console.h"

namespace dispatch {
namespace {

// How often runUntil re-checks a predicate that background threads change without posting.
constexpr double pollSeconds = 0.001;

RunLoop& mainLoop() {
    auto& loop = RunLoop::main();
    if (!loop.isCurrent()) {
        foundation::fatalError("The test driver must be used on the main thread.");
    }
    return loop;
}

} // namespace

TestDriver::TestDriver(double start) : clock_(std::make_shared<foundation::VirtualClock>(start)) {
    auto& loop = mainLoop();
    loop.reset();
    foundation::Clock::install(clock_);
    detail::EventQueue::wakeAll();
}

TestDriver::~TestDriver() {
    mainLoop().reset();
    foundation::Clock::install(std::make_shared<foundation::SystemClock>());
    detail::EventQueue::wakeAll();
}

std::size_t TestDriver::advance(double seconds) {
    auto& loop = mainLoop();
    // Negative seconds are clamped to zero, so time never moves back.
    const double target = clock_->now() + std::max(0.0, seconds);
    std::size_t ran = loop.runPending();
    // For example, at 100 with advance(1), work due at 100.3 that schedules more at 100.7 runs
    // with the clock at 100.3, then the new work runs at 100.7, and the clock ends at 101.
    for (auto deadline = loop.nextDeadline(); deadline && *deadline <= target;
         deadline = loop.nextDeadline()) {
        clock_->advanceTo(*deadline);
        detail::EventQueue::wakeAll();
        ran += loop.runPending();
    }
    clock_->advanceTo(target);
    detail::EventQueue::wakeAll();
    return ran + loop.runPending();
}

std::size_t TestDriver::runPending() {
    return mainLoop().runPending();
}

bool TestDriver::runUntil(std::function<bool()> predicate, double timeoutSeconds) {
    auto& loop = mainLoop();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (true) {
        loop.runPending();
        if (predicate()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= limit) {
            return false;
        }
        // Sleeps at most a millisecond, so a predicate flipped by a background thread without
        // posting is still seen soon.
        loop.waitForWork(pollSeconds);
    }
}

double TestDriver::now() const {
    return clock_->now();
}

} // namespace dispatch
