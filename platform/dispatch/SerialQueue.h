#pragma once

#include <memory>
#include <string>
#include <thread>

#include "dispatch/Queue.h"

namespace dispatch {

namespace detail {
class EventQueue;
}

/// A named queue with a thread of its own that runs its work one piece at a time, in submission order
/// (delayed work in deadline order).
///
/// Owned by whoever created it; work on it does not keep it alive. Destroying it lets the piece that is
/// running finish, then runs the work already sent with `async` (it drains), and drops delayed work
/// that has not started. Destroying it from a piece of its own work does not deadlock: the thread
/// finishes that piece, drains, and ends by itself.
class SerialQueue final : public Queue {
public:
    /// Starts a queue and its thread. Any thread.
    static std::shared_ptr<SerialQueue> create(std::string label);

    std::string label() const override { return label_; }
    /// True on this queue's own thread.
    bool isCurrent() const;

    ~SerialQueue() override;

protected:
    void enqueue(std::function<void()> work) override;
    void enqueueAt(double deadline, std::function<void()> work) override;

private:
    struct CreateKey {};

public:
    /// Use `create()`.
    SerialQueue(CreateKey, std::string label);

private:
    std::string label_;
    // Shared with the thread, so a queue destroyed from its own thread leaves the pump something to finish.
    std::shared_ptr<detail::EventQueue> events_;
    std::thread thread_;
};

} // namespace dispatch
