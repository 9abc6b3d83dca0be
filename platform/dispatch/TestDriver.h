#pragma once

#include <functional>
#include <memory>

#include "foundation/Clock.h"

namespace dispatch {

/// Drives the main run loop in tests, on a virtual clock.
///
/// Construction installs a fresh `VirtualClock` as the process clock and resets the main run loop (empty,
/// no pending `stop()`); destruction resets it again (dropping timers, display links and delayed work a test
/// left behind) and installs a fresh `SystemClock`. Use one driver per test, on the main thread (the test
/// program's main thread); every member is main-thread only. Work on real background threads still runs in
/// real time: wait for it with `runUntil`.
///
///     dispatch::TestDriver driver;
///     dispatch::main().asyncAfter(0.5, [&] { fired = true; });
///     driver.advance(0.5);   // runs it, with the clock at exactly +0.5 s
class TestDriver {
public:
    explicit TestDriver(double start = foundation::VirtualClock::defaultStart);
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    /// Moves virtual time forward by `seconds`, stepping the clock to each deadline that falls due in
    /// turn and running what is due there (and what that posts), so work scheduled by work within the
    /// span runs too. Ends with the clock at exactly now + `seconds` and nothing runnable. Returns how
    /// many entries ran.
    std::size_t advance(double seconds);
    /// Runs everything runnable now, including what it posts, without moving time.
    std::size_t runPending();
    /// Pumps the main loop until `predicate` holds, while real background threads do their part; gives up
    /// after `timeoutSeconds` of real time. Does not move virtual time. True if the predicate held.
    bool runUntil(std::function<bool()> predicate, double timeoutSeconds);

    /// The current virtual time, in seconds since 1970.
    double now() const;
    /// The installed virtual clock.
    foundation::VirtualClock& clock() { return *clock_; }

private:
    std::shared_ptr<foundation::VirtualClock> clock_;
};

} // namespace dispatch
