#pragma once

#include <functional>
#include <memory>

namespace dispatch {
class Timer;
}

namespace vayuna {

/// Runs an action repeatedly on the main run loop until a condition holds, then lets go of both.
///
/// The condition is asked before the action on every tick, so the action never runs on the tick on which
/// the condition already holds. While it runs, the timer keeps the scheduler and its closures alive.
/// Main thread only.
class Scheduler : public std::enable_shared_from_this<Scheduler> {
public:
    static std::shared_ptr<Scheduler> create() { return std::shared_ptr<Scheduler>(new Scheduler()); }
    ~Scheduler();

    /// Starts ticking every `interval` seconds; ignored while a timer runs or for an interval of 0 or less.
    void scheduleRepeatedly(std::function<void()> action, double interval, std::function<bool()> endCondition);
    /// Stops the timer and lets go of the closures now.
    void stop();
    bool isRunning() const { return timer_ != nullptr; }

private:
    Scheduler() = default;
    void doAction();

    std::shared_ptr<dispatch::Timer> timer_;
    std::function<void()> action_;
    std::function<bool()> endCondition_;
};

} // namespace vayuna
