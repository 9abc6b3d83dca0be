/*
 * Runs a serial queue as one dedicated thread serving a shared event queue. Both kinds of posting
 * forward to that event queue, and destruction stops it, so the thread drains the immediate work
 * and exits.
 */
#include "dispatch/SerialQueue.h"

#include "dispatch/EventQueue.h"

namespace dispatch {

std::shared_ptr<SerialQueue> SerialQueue::create(std::string label) {
    return std::make_shared<SerialQueue>(CreateKey{}, std::move(label));
}

SerialQueue::SerialQueue(CreateKey, std::string label)
    : label_(std::move(label)), events_(std::make_shared<detail::EventQueue>()),
      thread_([events = events_] { events->serve(); }) {}

SerialQueue::~SerialQueue() {
    events_->stop();
    // When destroyed from its own work the thread cannot join itself, so it is detached and
    // finishes holding its own reference to the event queue.
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
    } else {
        thread_.join();
    }
}

bool SerialQueue::isCurrent() const {
    return thread_.get_id() == std::this_thread::get_id();
}

void SerialQueue::enqueue(std::function<void()> work) {
    events_->post(std::move(work));
}

void SerialQueue::enqueueAt(double deadline, std::function<void()> work) {
    events_->postAt(deadline, std::move(work));
}

} // namespace dispatch
