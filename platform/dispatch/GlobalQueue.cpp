#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "dispatch/EventQueue.h"
#include "dispatch/Queue.h"

namespace dispatch {
namespace {

class GlobalQueue;

// The pool while it exists, so stopping it at exit never makes one.
std::atomic<GlobalQueue*> made{nullptr};

// The task pool: its workers serve one shared event queue, so delayed work needs no thread of its own.
class GlobalQueue final : public Queue {
public:
    GlobalQueue() {
        const unsigned count = std::max(2u, std::thread::hardware_concurrency());
        workers_.reserve(count);
        for (unsigned index = 0; index < count; ++index) {
            workers_.emplace_back([events = events_] { events->serve(); });
        }
    }

    ~GlobalQueue() override {
        made.store(nullptr);
        stop();
    }

    void stop() {
        events_->stop();
        for (auto& worker : workers_) {
            if (!worker.joinable()) {
                continue;
            }
            if (worker.get_id() == std::this_thread::get_id()) {
                worker.detach();
            } else {
                worker.join();
            }
        }
    }

    std::string label() const override { return "global"; }

protected:
    void enqueue(std::function<void()> work) override { events_->post(std::move(work)); }
    void enqueueAt(double deadline, std::function<void()> work) override {
        events_->postAt(deadline, std::move(work));
    }

private:
    std::shared_ptr<detail::EventQueue> events_ = std::make_shared<detail::EventQueue>();
    std::vector<std::thread> workers_;
};

GlobalQueue& globalQueue() {
    static GlobalQueue instance;
    made.store(&instance);
    return instance;
}

} // namespace

Queue& global() {
    return globalQueue();
}

namespace detail {

void stopGlobalPool() {
    if (GlobalQueue* pool = made.load()) {
        pool->stop();
    }
}

} // namespace detail

} // namespace dispatch
