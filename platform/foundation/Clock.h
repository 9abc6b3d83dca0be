#pragma once

#include <atomic>
#include <memory>

namespace foundation {

/// The process clock: wall time in seconds since 1970-01-01T00:00:00Z.
///
/// `foundation::Date::now()` and every deadline of the main run loop read it, so a test that installs a
/// `VirtualClock` controls both. The product uses the `SystemClock`, installed by default.
class Clock {
public:
    virtual ~Clock() = default;

    /// Seconds since 1970. Safe from any thread.
    virtual double now() const = 0;

    /// True for clocks that only move when told to; the run loop then never sleeps for a deadline.
    virtual bool isVirtual() const { return false; }

    /// The installed process clock.
    static Clock& current();

    /// Installs `clock` as the process clock. Clocks once installed stay alive until the process ends,
    /// so a reference taken from `current()` never dangles.
    static void install(std::shared_ptr<Clock> clock);
};

/// The real wall clock.
class SystemClock final : public Clock {
public:
    double now() const override;
};

/// A clock that stands still until advanced. Tests drive it through the run loop's test driver, which
/// also runs whatever falls due.
class VirtualClock final : public Clock {
public:
    /// 2025-01-01T00:00:00Z, a fixed and ordinary start for tests.
    static constexpr double defaultStart = 1735689600.0;

    explicit VirtualClock(double start = defaultStart) : now_(start) {}

    double now() const override { return now_.load(std::memory_order_acquire); }
    bool isVirtual() const override { return true; }

    /// Moves the clock forward by `seconds` (negative values are ignored: time never runs back).
    void advance(double seconds);
    /// Sets the clock to `seconds` since 1970 if that is not in its past.
    void advanceTo(double seconds);

private:
    std::atomic<double> now_;
};

} // namespace foundation
