#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace dispatch {

class RunLoopBackend;

namespace detail {

/// The store behind every serial executor (the main run loop and each serial queue): a FIFO of work
/// that may run at once and a table of work waiting for a deadline on the process clock.
///
/// Posting and cancelling are safe from any thread; passes run on the thread (or, for the pool, the
/// threads) serving the queue.
/// Nothing here knows how to wait for a deadline: that is the backend's part.
class EventQueue {
public:
    using TimerId = std::uint64_t;

    EventQueue();
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    /// Appends `work` to the FIFO and wakes a waiting pump. Any thread.
    void post(std::function<void()> work);
    /// Adds `work` to run once the process clock reaches `deadline`; equal deadlines keep their order.
    /// Any thread. The id is never 0.
    TimerId postAt(double deadline, std::function<void()> work);
    /// Drops delayed work that has not started; releases its closure at once. Unknown ids are ignored.
    void cancel(TimerId id);

    /// Whether a pass gives up its remaining entries once `stop()` was called during it.
    enum class StopPolicy { finishPass, endPassOnStop };

    /// One pass over the work that was posted before it began and is runnable at `now`, in the order it
    /// became runnable: FIFO work at the time it was posted, delayed work at its deadline, ties in
    /// submission order. Work posted during the pass waits for the next one. Returns how much ran.
    std::size_t runPass(double now, StopPolicy policy = StopPolicy::finishPass);
    /// Passes until nothing is runnable at the clock's time, re-reading the clock before each pass.
    std::size_t runPending();

    /// True when a pass at `now` would run something.
    bool hasRunnable(double now) const;
    /// The earliest deadline of delayed work, if any.
    std::optional<double> nextDeadline() const;

    /// Blocks until something is runnable, `stop()` was requested or `realTimeout` seconds passed;
    /// how a deadline is waited for is the backend's business. Returns false once stopped.
    bool waitForWork(const RunLoopBackend& backend, std::optional<double> realTimeout = std::nullopt);
    /// The body of a worker thread: passes as work becomes due until `stop()`, then runs the FIFO work
    /// that is left (and what it posts); delayed work that is not due stays behind. Several threads may
    /// serve one queue; each entry still runs once.
    void serve();
    /// Makes the current and every later `waitForWork` return false until `resume()`. Any thread.
    void stop();
    void resume();
    bool isStopped() const;

    /// Removes every waiting entry and returns their closures, so the caller destroys them unlocked.
    std::vector<std::function<void()>> takeAll();
    /// Moves the FIFO work out and keeps delayed work; used when a queue drains on destruction.
    std::vector<std::function<void()>> takeImmediate();

    /// Wakes every live queue's waiting pump, so a pump waiting on a virtual deadline re-reads the
    /// clock. The test driver calls this after moving virtual time.
    static void wakeAll();

private:
    // Delayed work is keyed by (deadline, sequence); the sequence doubles as the id, so equal deadlines
    // run in the order they were posted.
    using DeadlineKey = std::pair<double, TimerId>;

    struct Immediate {
        double postedAt;
        TimerId sequence;
        std::function<void()> work;
    };

    bool runnableLocked(double now) const;
    std::optional<std::function<void()>> takeNextLocked(double now, TimerId postedBefore);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Immediate> immediate_;
    std::map<DeadlineKey, std::function<void()>> delayed_;
    std::map<TimerId, double> deadlineById_;
    TimerId nextSequence_ = 1;
    bool stopped_ = false;
};

/// Runs one piece of work; an exception escaping it is a programming error and stops the program.
void runGuarded(const std::function<void()>& work);

} // namespace detail
} // namespace dispatch
