#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace dispatch {

namespace detail {
class EventQueue;
}

/// The main thread's run loop: it runs the main queue's work, delayed work, timers and display-link
/// ticks, all on the main thread. Deadlines are read from the process clock.
///
/// `RunLoop::main()` is the one instance, made when the library loads; the thread that made it (the
/// process's main thread) is the main thread. The
/// product calls `run()` once; tests pump it through `dispatch::TestDriver` instead. Posting and
/// scheduling are safe from any thread and wake the loop; everything that runs work is main-thread only.
/// The loop holds what is scheduled on it (timers, display links, delayed work) until it has run or
/// was cancelled.
class RunLoop {
public:
    using TimerId = std::uint64_t;

    /// The main run loop. Any thread; the first caller becomes the main thread.
    static RunLoop& main();

    /// Runs work as it becomes due, sleeping until the next deadline or new work, until `stop()`.
    /// Main thread only. A `stop()` that came before `run()` is forgotten when `run()` starts.
    void run();
    /// Makes `run()` return after the work that is running now. Any thread.
    void stop();

    /// Appends `work` to the main queue's FIFO. Any thread. Never runs it inside the call.
    void perform(std::function<void()> work);
    /// Runs `work` once the process clock reaches `deadline` (seconds since 1970). Any thread.
    TimerId schedule(double deadline, std::function<void()> work);
    /// Drops scheduled work that has not started and releases its closure. Any thread.
    void cancel(TimerId id);

    /// Runs everything runnable at the clock's current time, including work that work posts, without
    /// moving time. Returns how many entries ran. Main thread only.
    std::size_t runPending();
    /// The earliest deadline of scheduled work. Any thread.
    std::optional<double> nextDeadline() const;
    /// Blocks until work is runnable or `realSeconds` of real time passed; false if stopped.
    /// Main thread only.
    bool waitForWork(double realSeconds);
    /// Drops everything pending (work, delayed work, timers, display links) and forgets a `stop()`, so
    /// one test does not leak into the next. The dropped closures are destroyed outside the loop's lock.
    /// Main thread only.
    void reset();

    /// True on the loop's thread (the main thread).
    bool isCurrent() const;

    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

private:
    RunLoop();
    void requireMainThread(const char* operation) const;

    std::thread::id thread_;
    std::unique_ptr<detail::EventQueue> events_;
};

} // namespace dispatch
