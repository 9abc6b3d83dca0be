/*
 * Holds pending work as immediate entries in posting order and timed entries keyed by (deadline,
 * id), all under one mutex. Work runs in passes that take only what was posted before the pass
 * began, earliest by time first, with posting order breaking ties. A serving thread sleeps through
 * the run-loop backend for the current clock until work is due or stop() is called, then drains
 * leftover immediate work. Each live queue is registered so that a test driver can wake sleepers.
 */
#include "dispatch/EventQueue.h"

#include <exception>
#include <set>
#include <string>

#include "dispatch/RunLoopBackend.h"
#include "foundation/Clock.h"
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

// Turns any exception from a work item into fatalError, with its message when it has one.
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
    foundation::Clock::current();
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
    const double now = foundation::Clock::current().now();
    std::lock_guard lock(mutex_);
    // Immediate entries get their post time and a sequence number from the same counter that hands
    // out timer ids, so the two kinds can be ordered against each other.
    immediate_.push_back({now, nextSequence_++, std::move(work)});
    wake_.notify_all();
}

EventQueue::TimerId EventQueue::postAt(double deadline, std::function<void()> work) {
    std::lock_guard lock(mutex_);
    const TimerId id = nextSequence_++;
    // deadlineById_ lets cancel rebuild the full key from the id alone.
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
        // An unknown id does nothing, and so does the id of a timer that already ran or was
        // cancelled.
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

std::optional<std::function<void()>> EventQueue::takeNextLocked(double now, TimerId postedBefore) {
    auto due = delayed_.begin();
    // Skips timers that are due but were posted during this pass (id at or above postedBefore);
    // they wait for the next pass, so a timer posted with a past deadline cannot prolong the
    // current one.
    while (due != delayed_.end() && due->first.first <= now && due->first.second >= postedBefore) {
        ++due;
    }
    const bool hasDelayed = due != delayed_.end() && due->first.first <= now;
    const bool hasImmediate = !immediate_.empty() && immediate_.front().sequence < postedBefore;
    // Compares (postedAt, sequence) with (deadline, id): an immediate entry posted at 10.0 with
    // sequence 7 waits behind a timer due at 9.5 but runs before one due at 10.0 with id 9.
    if (hasImmediate &&
        (!hasDelayed || DeadlineKey{immediate_.front().postedAt, immediate_.front().sequence} < due->first)) {
        auto work = std::move(immediate_.front().work);
        immediate_.pop_front();
        return work;
    }
    if (hasDelayed) {
        auto work = std::move(due->second);
        deadlineById_.erase(due->first.second);
        delayed_.erase(due);
        return work;
    }
    return std::nullopt;
}

std::size_t EventQueue::runPass(double now, StopPolicy policy) {
    std::size_t ran = 0;
    TimerId postedBefore = 0;
    {
        std::lock_guard lock(mutex_);
        // The snapshot fixes which entries belong to this pass; anything posted while it runs gets
        // a sequence at or above it.
        postedBefore = nextSequence_;
    }
    // One entry at a time, so work that runs earlier in the pass can still cancel a later entry.
    while (true) {
        std::optional<std::function<void()>> work;
        {
            std::lock_guard lock(mutex_);
            if (policy == StopPolicy::endPassOnStop && stopped_) {
                break;
            }
            work = takeNextLocked(now, postedBefore);
        }
        if (!work) {
            break;
        }
        // Runs with the lock released, so the work can post to or cancel on this queue.
        runGuarded(*work);
        ++ran;
    }
    return ran;
}

std::size_t EventQueue::runPending() {
    std::size_t ran = 0;
    // Runs passes until a fresh clock reading finds nothing runnable, so work posted by earlier
    // work, and timers that fell due in the meantime, also run before it returns.
    while (hasRunnable(foundation::Clock::current().now())) {
        ran += runPass(foundation::Clock::current().now());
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
    // The clock is read again on each round, because a virtual clock may have moved during the
    // sleep; wakeAll() wakes the sleep when that happens.
    while (!stopped_ && !runnableLocked(foundation::Clock::current().now())) {
        if (realLimit && std::chrono::steady_clock::now() >= *realLimit) {
            break;
        }
        const std::optional<double> deadline =
            delayed_.empty() ? std::nullopt : std::optional<double>(delayed_.begin()->first.first);
        backend.sleep(lock, wake_, deadline, realLimit);
    }
    // True when work is runnable and also when the real timeout passed; false only once stopped.
    return !stopped_;
}

void EventQueue::serve() {
    while (waitForWork(RunLoopBackend::forCurrentClock())) {
        runPass(foundation::Clock::current().now());
    }
    // After a stop, immediate work is drained again and again, including work posted by drained
    // work; timed entries stay queued.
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
    for (auto& entry : immediate_) {
        taken.push_back(std::move(entry.work));
    }
    immediate_.clear();
    return taken;
}

} // namespace dispatch::detail
