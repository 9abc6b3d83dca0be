/*
 * Counts outstanding tasks under one mutex. When the count reaches zero, leave() hands the
 * registered notify blocks to their queues and wakes the condition variable that wait() blocks on.
 * Blocks are always posted with async and never run inline.
 */
#include "dispatch/DispatchGroup.h"

#include <chrono>

#include "dispatch/Queue.h"
#include "foundation/Console.h"

namespace dispatch {

std::shared_ptr<DispatchGroup> DispatchGroup::create() {
    return std::make_shared<DispatchGroup>(CreateKey{});
}

void DispatchGroup::enter() {
    std::lock_guard lock(mutex_);
    ++count_;
}

void DispatchGroup::leave() {
    std::vector<Notification> due;
    {
        std::lock_guard lock(mutex_);
        if (count_ == 0) {
            foundation::fatalError("DispatchGroup::leave() was called more often than enter().");
        }
        if (--count_ > 0) {
            return;
        }
        // Swapping empties the list, so each registered block is delivered only once; a later
        // return to zero finds only blocks registered after this point.
        due.swap(notifications_);
        empty_.notify_all();
    }
    // Runs outside the lock, so no queue's async is called while the group's mutex is held.
    deliver(std::move(due));
}

void DispatchGroup::notify(Queue& queue, std::function<void()> block) {
    {
        std::lock_guard lock(mutex_);
        if (count_ > 0) {
            notifications_.push_back({&queue, std::move(block)});
            return;
        }
    }
    queue.async(std::move(block));
}

void DispatchGroup::deliver(std::vector<Notification> notifications) {
    for (auto& notification : notifications) {
        notification.queue->async(std::move(notification.block));
    }
}

bool DispatchGroup::wait(double timeoutSeconds) {
    if (isMainThread()) {
        foundation::fatalError("DispatchGroup::wait() must not be called on the main thread.");
    }
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wakeups; false means the timeout passed while tasks
    // were still counted.
    return empty_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                           [this] { return count_ == 0; });
}

void DispatchGroup::wait() {
    if (isMainThread()) {
        foundation::fatalError("DispatchGroup::wait() must not be called on the main thread.");
    }
    std::unique_lock lock(mutex_);
    empty_.wait(lock, [this] { return count_ == 0; });
}

} // namespace dispatch
