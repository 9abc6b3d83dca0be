#pragma once

#include <functional>

namespace foundation {

/// Somewhere work can be sent to run later. The dispatch layer's queues are executors, so foundation's
/// types can hand work to a queue without knowing how queues run.
class Executor {
public:
    virtual ~Executor() = default;

    /// Runs `work` later, never inside this call. Safe from any thread.
    virtual void execute(std::function<void()> work) = 0;
};

} // namespace foundation
