#include "dispatch/RunLoop.h"

#include <string>

#include "dispatch/EventQueue.h"
#include "dispatch/RunLoopBackend.h"
#include "foundation/Clock.h"
#include "foundation/Console.h"

namespace dispatch {
namespace {

// Made while the library loads, on the loading thread (the process's main thread), so a background
// thread that happens to reach the main queue first can never become "the main thread".
[[maybe_unused]] const bool mainLoopMadeAtLoad = (RunLoop::main(), true);

} // namespace

RunLoop& RunLoop::main() {
    static RunLoop instance;
    return instance;
}

RunLoop::RunLoop() : thread_(std::this_thread::get_id()), events_(std::make_unique<detail::EventQueue>()) {}

RunLoop::~RunLoop() = default;

bool RunLoop::isCurrent() const {
    return std::this_thread::get_id() == thread_;
}

void RunLoop::requireMainThread(const char* operation) const {
    if (!isCurrent()) {
        foundation::fatalError(std::string("RunLoop::") + operation + " must be called on the main thread.");
    }
}

void RunLoop::run() {
    requireMainThread("run");
    events_->resume();
    while (!events_->isStopped()) {
        events_->runPass(foundation::Clock::current().now(), detail::EventQueue::StopPolicy::endPassOnStop);
        if (!events_->isStopped() && !events_->hasRunnable(foundation::Clock::current().now())) {
            events_->waitForWork(RunLoopBackend::forCurrentClock());
        }
    }
}

void RunLoop::stop() {
    events_->stop();
}

void RunLoop::perform(std::function<void()> work) {
    events_->post(std::move(work));
}

RunLoop::TimerId RunLoop::schedule(double deadline, std::function<void()> work) {
    return events_->postAt(deadline, std::move(work));
}

void RunLoop::cancel(TimerId id) {
    events_->cancel(id);
}

std::size_t RunLoop::runPending() {
    requireMainThread("runPending");
    return events_->runPending();
}

std::optional<double> RunLoop::nextDeadline() const {
    return events_->nextDeadline();
}

bool RunLoop::waitForWork(double realSeconds) {
    requireMainThread("waitForWork");
    return events_->waitForWork(RunLoopBackend::forCurrentClock(), realSeconds);
}

void RunLoop::reset() {
    requireMainThread("reset");
    events_->resume();
    // Destroying a closure can post or cancel, so keep taking until the loop stays empty.
    for (auto dropped = events_->takeAll(); !dropped.empty(); dropped = events_->takeAll()) {
        dropped.clear();
    }
}

} // namespace dispatch
