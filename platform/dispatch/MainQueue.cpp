#include "dispatch/Queue.h"
#include "dispatch/RunLoop.h"

namespace dispatch {
namespace {

// The main queue is a thin face of the main run loop: both share one FIFO, so work sent through either
// keeps one order.
class MainQueue final : public Queue {
public:
    std::string label() const override { return "main"; }

protected:
    void enqueue(std::function<void()> work) override { RunLoop::main().perform(std::move(work)); }
    void enqueueAt(double deadline, std::function<void()> work) override {
        RunLoop::main().schedule(deadline, std::move(work));
    }
};

} // namespace

Queue& main() {
    static MainQueue instance;
    return instance;
}

bool isMainThread() {
    return RunLoop::main().isCurrent();
}

} // namespace dispatch
