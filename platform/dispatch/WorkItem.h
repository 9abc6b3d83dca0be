#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace dispatch {

/// A block of work that can be cancelled before it runs.
///
/// Hand it to a queue with `Queue::async(item)` or `Queue::asyncAfter(delay, item)`. The queue holds the
/// item (and so its block) until its turn comes; a cancelled item is then skipped. Cancelling does not stop
/// a block that has already started, and the item keeps its block until the item itself is released.
class WorkItem {
public:
    /// Makes an item that runs `block`. Any thread.
    static std::shared_ptr<WorkItem> create(std::function<void()> block);

    /// Runs the block on the calling thread unless the item was cancelled. Any thread.
    void perform();
    /// Marks the item cancelled: it never runs from now on. Any thread; cancelling twice is harmless.
    void cancel();
    /// True once `cancel()` was called. Any thread.
    bool isCancelled() const;

private:
    struct CreateKey {};

public:
    /// Use `create()`.
    WorkItem(CreateKey, std::function<void()> block);

private:
    std::function<void()> block_;
    std::atomic<bool> cancelled_{false};
};

} // namespace dispatch
