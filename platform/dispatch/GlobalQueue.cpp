/*
 * Provides the process-wide task pool as a lazily made singleton whose worker threads all serve
 * one shared event queue. Work sent with async is wrapped so an in-flight counter rises when it is
 * sent and falls after it has run, while delayed work goes straight to the event queue. An atomic
 * pointer records the pool while it exists, so the exit hook can stop it without constructing one.
 */
#include <algorithm>
#include <atomic>
#include <cstddef>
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
            // Each worker holds its own shared_ptr to the event queue, so the queue outlives this
            // object while a worker is still finishing.
            workers_.emplace_back([events = events_] { events->serve(); });
        }
    }

    ~GlobalQueue() override {
        // Cleared first, so stopGlobalPool no longer reaches a pool that is being destroyed.
        made.store(nullptr);
        stop();
    }

    void stop() {
        events_->stop();
        for (auto& worker : workers_) {
            if (!worker.joinable()) {
                continue;
            }
            // A worker that stops its own pool cannot join itself, so it is detached and ends once
            // serve returns.
            if (worker.get_id() == std::this_thread::get_id()) {
                worker.detach();
            } else {
                worker.join();
            }
        }
    }

    std::string label() const override { return "global"; }
    std::size_t running() const { return running_->load(); }

protected:
    void enqueue(std::function<void()> work) override {
        running_->fetch_add(1);
        // The counter is captured by shared_ptr, so the decrement stays valid even after the pool
        // is gone.
        events_->post([running = running_, work = std::move(work)] {
            work();
            running->fetch_sub(1);
        });
    }
    void enqueueAt(double deadline, std::function<void()> work) override {
        events_->postAt(deadline, std::move(work));
    }

private:
    std::shared_ptr<detail::EventQueue> events_ = std::make_shared<detail::EventQueue>();
    std::shared_ptr<std::atomic<std::size_t>> running_ = std::make_shared<std::atomic<std::size_t>>(0);
    std::vector<std::thread> workers_;
};

GlobalQueue& pool() {
    static GlobalQueue instance;
    made.store(&instance);
    return instance;
}

} // namespace

Queue& global() {
    return pool();
}

std::size_t globalWorkInFlight() {
    return pool().running();
}

namespace detail {

void stopGlobalPool() {
    if (GlobalQueue* queue = made.load()) {
        queue->stop();
    }
}

} // namespace detail

} // namespace dispatch
