#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Executor.h"

namespace dispatch {

class WorkItem;

/// Somewhere work can be sent to run later: the main queue, the global task pool or a serial queue.
///
/// Every form is safe from any thread and never runs the work inside the call, not even when the caller
/// is already on the queue's own thread. An exception escaping the work is a programming error.
/// A queue owns the work sent to it until the work has run; the work does not own the queue.
class Queue : public foundation::Executor {
public:
    ~Queue() override = default;
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;

    /// Sends `work` to run as soon as the queue gets to it; serial queues keep the order of submission.
    void async(std::function<void()> work);
    /// Sends `work` to run `delaySeconds` from now on the process clock (a virtual clock in tests).
    /// A delay of zero or less behaves like `async`. Work with equal deadlines keeps submission order.
    /// On a serial queue (and the main queue) work runs in the order it became runnable: `async` work
    /// when it was sent, delayed work at its deadline, so a busy queue never lets delayed work overtake
    /// `async` work sent before that deadline.
    void asyncAfter(double delaySeconds, std::function<void()> work);
    /// The same for a work item: it is skipped if cancelled before its turn.
    void async(std::shared_ptr<WorkItem> item);
    void asyncAfter(double delaySeconds, std::shared_ptr<WorkItem> item);

    /// `async`, for the types below dispatch that take any executor.
    void execute(std::function<void()> work) final { async(std::move(work)); }

    /// The queue's name, for logs ("main", "global", or a serial queue's label).
    virtual std::string label() const = 0;

protected:
    Queue() = default;

    /// Hands work to the executor. Called from any thread; must not run `work` inside the call.
    virtual void enqueue(std::function<void()> work) = 0;
    /// Hands work to run at `deadline` (process-clock seconds since 1970), after `enqueue`'s rules.
    virtual void enqueueAt(double deadline, std::function<void()> work) = 0;
};

/// The main queue: work runs on the main thread, in FIFO order, from the main run loop. Any thread.
Queue& main();

/// The global task pool: a fixed set of worker threads (the hardware's concurrency, at least two);
/// work sent there runs concurrently and in no promised order. Any thread.
Queue& global();
/// How many pieces of work sent to the global pool with `async` have not finished running (delayed
/// work is not counted until its deadline). Any thread; the answer may be stale by the time it is read.
std::size_t globalWorkInFlight();

namespace detail {
/// Stops the global pool at exit, as its destructor would: the work already sent runs, delayed work is
/// dropped, and the workers are joined. For a library whose own clean-up at exit must not run while a
/// worker is still inside it. Does nothing when the pool was never made.
void stopGlobalPool();
} // namespace detail

/// True on the main thread: the thread that made the main run loop, which happens while the library
/// loads, so it is the process's main thread (in tests, the test program's main thread). Any thread.
bool isMainThread();

} // namespace dispatch
