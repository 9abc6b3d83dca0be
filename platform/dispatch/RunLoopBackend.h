#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace dispatch {

/// How a run loop waits for its next event. The run loop itself keeps the work and the deadlines and
/// runs them; the backend only decides how long to sleep, which is the one thing that differs between
/// the system clock (sleep until the deadline in real time) and a virtual clock (never sleep for a
/// deadline: time moves only when the test driver moves it, and the driver wakes every waiting loop).
class RunLoopBackend {
public:
    using RealTime = std::chrono::steady_clock::time_point;

    virtual ~RunLoopBackend() = default;

    /// Waits on `wake` (releasing `lock` meanwhile) until it is notified, until the process clock reaches
    /// `deadline` (seconds since 1970) or until `realLimit`. May return early; callers re-check their state.
    virtual void sleep(std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
                       std::optional<double> deadline, std::optional<RealTime> realLimit) const = 0;

    /// The backend that fits the installed process clock. Any thread.
    static const RunLoopBackend& forCurrentClock();
};

} // namespace dispatch
