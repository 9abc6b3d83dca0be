#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace dispatch {

/// A timer on the main run loop that calls its block once, or repeatedly at a fixed interval.
///
/// The run loop holds a scheduled timer strongly until it is invalidated, so dropping the returned
/// pointer does not stop it; only `invalidate()` does (a non-repeating timer invalidates itself after
/// firing). A repeating timer's next deadline is its previous deadline plus the interval, not the time
/// its block ran; deadlines missed entirely (the system clock jumped, the loop was busy) are skipped.
/// Main thread only. All timers fire in every run-loop mode; there are no modes.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Block = std::function<void(Timer&)>;

    /// Makes a timer and schedules it on the main run loop; its first deadline is `interval` seconds
    /// from now on the process clock. A repeating interval is at least 0.1 ms. Main thread only.
    static std::shared_ptr<Timer> scheduledTimer(double interval, bool repeats, Block block);

    /// Stops the timer for good and lets the run loop release it (and its block's captures). Safe from
    /// inside its own block; invalidating twice is harmless.
    void invalidate();
    /// True until the timer is invalidated.
    bool isValid() const { return valid_; }
    /// Calls the block now, as a deadline would, without changing the schedule of a repeating timer; a
    /// non-repeating timer is invalidated afterwards. Does nothing once invalid.
    void fire();

    /// The interval between deadlines (after the 0.1 ms floor for repeating timers).
    double timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }
    /// The next deadline, in process-clock seconds since 1970.
    double fireDate() const { return deadline_; }
    /// Recorded for callers that set it; the run loop never fires early and does not use it to coalesce.
    double tolerance() const { return tolerance_; }
    void setTolerance(double seconds) { tolerance_ = seconds; }

private:
    struct CreateKey {};

public:
    /// Use `scheduledTimer()`.
    Timer(CreateKey, double interval, bool repeats, Block block);
    ~Timer();

private:
    void scheduleAt(double deadline);
    void fireScheduled();
    double nextDeadlineAfter(double previous, double now) const;

    double interval_ = 0;
    bool repeats_ = false;
    Block block_;
    bool valid_ = true;
    double deadline_ = 0;
    double tolerance_ = 0;
    std::uint64_t scheduledId_ = 0;
};

} // namespace dispatch
