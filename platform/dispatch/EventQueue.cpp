#include "dispatch/EventQueue.h"

#include <exception>
#include <set>
#include <string>

#include "dispatch/Clock.h"
#include "dispatch/RunLoopBackend.h"
#include "foundation/Console.h"

namespace dispatch::detail {
namespace {

// Every live queue, so the test driver can wake the pumps that wait for a virtual deadline.
struct Registry {
    std::mutex mutex;
    std::set<EventQueue*> queues;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

void runGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        foundation::fatalError(std::string("An exception escaped a work item: ") + error.what());
    } catch (...) {
        foundation::fatalError("An exception escaped a work item.");
    }
}

EventQueue::EventQueue() {
    // Touching the clock and the backends first makes their statics outlive every static queue, whose
    // threads use them until they are joined at exit.
    Clock::current();
    RunLoopBackend::forCurrentClock();
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.queues.insert(this);
}

EventQueue::~EventQueue() {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.queues.erase(this);
}

void EventQueue::wakeAll() {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    for (auto* queue : reg.queues) {
        // Taking the queue's lock orders the wake after a pump's last look at the clock.
        std::lock_guard queueLock(queue->mutex_);
        queue->wake_.notify_all();
    }
}

void EventQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    immediate_.push_back(std::move(work));
    wake_.notify_all();
}

EventQueue::TimerId EventQueue::postAt(double deadline, std::function<void()> work) {
    std::lock_guard lock(mutex_);
    const TimerId id = nextSequence_++;
    delayed_.emplace(DeadlineKey{deadline, id}, std::move(work));
    deadlineById_.emplace(id, deadline);
    wake_.notify_all();
    return id;
}

void EventQueue::cancel(TimerId id) {
    std::function<void()> released;
    {
        std::lock_guard lock(mutex_);
        const auto found = deadlineById_.find(id);
        if (found == deadlineById_.end()) {
            return;
        }
        const auto entry = delayed_.find(DeadlineKey{found->second, id});
        released = std::move(entry->second);
        delayed_.erase(entry);
        deadlineById_.erase(found);
    }
    // `released` dies here, outside the lock: its captures may post or cancel in turn.
}

std::optional<std::function<void()>> EventQueue::takeDueLocked(double now, TimerId postedBefore) {
    for (auto entry = delayed_.begin(); entry != delayed_.end() && entry->first.first <= now; ++entry) {
        if (entry->first.second < postedBefore) {
            auto work = std::move(entry->second);
            deadlineById_.erase(entry->first.second);
            delayed_.erase(entry);
            return work;
        }
    }
    return std::nullopt;
}

std::size_t EventQueue::runPass(double now) {
    std::size_t ran = 0;
    TimerId postedBefore = 0;
    std::size_t immediateCount = 0;
    {
        std::lock_guard lock(mutex_);
        postedBefore = nextSequence_;
        immediateCount = immediate_.size();
    }
    // Delayed work is taken one entry at a time, so work that runs earlier in the pass can still
    // cancel an entry that is due later in it.
    while (true) {
        std::optional<std::function<void()>> work;
        {
            std::lock_guard lock(mutex_);
            work = takeDueLocked(now, postedBefore);
        }
        if (!work) {
            break;
        }
        runGuarded(*work);
        ++ran;
    }
    for (std::size_t index = 0; index < immediateCount; ++index) {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            if (immediate_.empty()) {
                break;
            }
            work = std::move(immediate_.front());
            immediate_.pop_front();
        }
        runGuarded(work);
        ++ran;
    }
    return ran;
}

std::size_t EventQueue::runPending() {
    std::size_t ran = 0;
    while (hasRunnable(Clock::current().now())) {
        ran += runPass(Clock::current().now());
    }
    return ran;
}

bool EventQueue::runnableLocked(double now) const {
    return !immediate_.empty() || (!delayed_.empty() && delayed_.begin()->first.first <= now);
}

bool EventQueue::hasRunnable(double now) const {
    std::lock_guard lock(mutex_);
    return runnableLocked(now);
}

std::optional<double> EventQueue::nextDeadline() const {
    std::lock_guard lock(mutex_);
    if (delayed_.empty()) {
        return std::nullopt;
    }
    return delayed_.begin()->first.first;
}

bool EventQueue::waitForWork(const RunLoopBackend& backend, std::optional<double> realTimeout) {
    std::optional<RunLoopBackend::RealTime> realLimit;
    if (realTimeout) {
        realLimit = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(*realTimeout));
    }
    std::unique_lock lock(mutex_);
    while (!stopped_ && !runnableLocked(Clock::current().now())) {
        if (realLimit && std::chrono::steady_clock::now() >= *realLimit) {
            break;
        }
        const std::optional<double> deadline =
            delayed_.empty() ? std::nullopt : std::optional<double>(delayed_.begin()->first.first);
        backend.sleep(lock, wake_, deadline, realLimit);
    }
    return !stopped_;
}

void EventQueue::serve() {
    while (waitForWork(RunLoopBackend::forCurrentClock())) {
        runPass(Clock::current().now());
    }
    for (auto drained = takeImmediate(); !drained.empty(); drained = takeImmediate()) {
        for (auto& work : drained) {
            runGuarded(work);
        }
    }
}

void EventQueue::stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    wake_.notify_all();
}

void EventQueue::resume() {
    std::lock_guard lock(mutex_);
    stopped_ = false;
}

bool EventQueue::isStopped() const {
    std::lock_guard lock(mutex_);
    return stopped_;
}

std::vector<std::function<void()>> EventQueue::takeAll() {
    std::vector<std::function<void()>> taken = takeImmediate();
    std::lock_guard lock(mutex_);
    for (auto& entry : delayed_) {
        taken.push_back(std::move(entry.second));
    }
    delayed_.clear();
    deadlineById_.clear();
    return taken;
}

std::vector<std::function<void()>> EventQueue::takeImmediate() {
    std::lock_guard lock(mutex_);
    std::vector<std::function<void()>> taken;
    taken.reserve(immediate_.size());
    for (auto& work : immediate_) {
        taken.push_back(std::move(work));
    }
    immediate_.clear();
    return taken;
}

} // namespace dispatch::detail
