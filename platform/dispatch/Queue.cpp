/*
 * Checks and routes work sent to any queue. Empty work is a fatal error, and delays are turned
 * into absolute process-clock deadlines before they reach the subclass.
 */
#include "dispatch/Queue.h"

#include "dispatch/WorkItem.h"
#include "foundation/Clock.h"
#include "foundation/Console.h"

namespace dispatch {
namespace {

void requireWork(bool present) {
    if (!present) {
        foundation::fatalError("Work sent to a queue must not be empty.");
    }
}

} // namespace

void Queue::async(std::function<void()> work) {
    requireWork(static_cast<bool>(work));
    enqueue(std::move(work));
}

void Queue::asyncAfter(double delaySeconds, std::function<void()> work) {
    requireWork(static_cast<bool>(work));
    // Written as a negated test, so a NaN delay goes through enqueue at once, like a zero or
    // negative one.
    if (!(delaySeconds > 0)) {
        enqueue(std::move(work));
        return;
    }
    // For example, a clock reading of 100.0 with a delay of 0.25 gives a deadline of 100.25.
    enqueueAt(foundation::Clock::current().now() + delaySeconds, std::move(work));
}

void Queue::async(std::shared_ptr<WorkItem> item) {
    requireWork(item != nullptr);
    async([item = std::move(item)] { item->perform(); });
}

void Queue::asyncAfter(double delaySeconds, std::shared_ptr<WorkItem> item) {
    requireWork(item != nullptr);
    asyncAfter(delaySeconds, [item = std::move(item)] { item->perform(); });
}

} // namespace dispatch
