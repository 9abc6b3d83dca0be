#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace dispatch {

class Queue;

/// Counts outstanding tasks and tells waiters when none is left.
///
/// `enter()` before starting a task, `leave()` when it is done; `notify` runs its block on the given
/// queue each time the count comes back to zero (once per registration). All members are safe from any
/// thread; `wait` blocks and is for background threads only.
class DispatchGroup {
public:
    /// Makes an empty group (count zero). Any thread.
    static std::shared_ptr<DispatchGroup> create();

    /// Counts one more task. Any thread.
    void enter();
    /// Counts one task done; a leave without a matching enter is a programming error. When the count
    /// reaches zero, every block registered with `notify` is sent to its queue. Any thread.
    void leave();
    /// Sends `block` to `queue` once the count is zero: at once (asynchronously) if it is zero now.
    /// The queue must outlive the registration. Any thread.
    void notify(Queue& queue, std::function<void()> block);
    /// Blocks until the count is zero or `timeoutSeconds` of real time passed; true if it reached zero.
    /// Background threads only: on the main thread it is a programming error, since the main queue's
    /// work could never run to let the group go.
    bool wait(double timeoutSeconds);
    /// Blocks without a limit; background threads only.
    void wait();

private:
    struct CreateKey {};

public:
    /// Use `create()`.
    explicit DispatchGroup(CreateKey) {}

private:
    struct Notification {
        Queue* queue;
        std::function<void()> block;
    };

    static void deliver(std::vector<Notification> notifications);

    std::mutex mutex_;
    std::condition_variable empty_;
    long count_ = 0;
    std::vector<Notification> notifications_;
};

} // namespace dispatch
