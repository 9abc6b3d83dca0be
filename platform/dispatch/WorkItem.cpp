/*
 * Wraps a block with an atomic cancelled flag. perform() checks the flag and runs the block
 * through the queue's guarded runner, and cancel() may set the flag from another thread.
 */
#include "dispatch/WorkItem.h"

#include "dispatch/EventQueue.h"

namespace dispatch {

std::shared_ptr<WorkItem> WorkItem::create(std::function<void()> block) {
    return std::make_shared<WorkItem>(CreateKey{}, std::move(block));
}

WorkItem::WorkItem(CreateKey, std::function<void()> block) : block_(std::move(block)) {}

void WorkItem::perform() {
    if (isCancelled() || !block_) {
        return;
    }
    detail::runGuarded(block_);
}

void WorkItem::cancel() {
    cancelled_.store(true, std::memory_order_release);
}

bool WorkItem::isCancelled() const {
    return cancelled_.load(std::memory_order_acquire);
}

} // namespace dispatch
