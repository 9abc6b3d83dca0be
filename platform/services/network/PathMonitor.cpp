/*
 * Source callbacks, queued reports and the monitor share one `Shared` under a mutex. `observe`, on
 * the source's thread, drops repeats and posts a report. `report`, on the queue, checks
 * `cancelled` again and calls a copy of the handler outside the lock, so the handler may call back
 * into the monitor. Queued work keeps `Shared` alive past the monitor.
 */
#include "services/network/PathMonitor.h"


namespace net {

/// What the source's thread, the queue's work and the monitor share.
struct PathMonitor::Shared : std::enable_shared_from_this<PathMonitor::Shared> {
    void observe(PathStatus status) {
        std::lock_guard lock(mutex);
        // The first status always passes; satisfied, satisfied, unsatisfied gives two reports.
        if (cancelled || (current && current->status == status)) {
            return;
        }
        current = Path{status};
        queue->async([self = shared_from_this(), path = *current] { self->report(path); });
    }

    void report(const Path& path) {
        UpdateHandler handler;
        {
            std::lock_guard lock(mutex);
            if (cancelled) {
                return;
            }
            handler = this->handler;
        }
        if (handler) {
            handler(path);
        }
    }

    mutable std::mutex mutex;
    UpdateHandler handler;
    std::shared_ptr<dispatch::Queue> queue;
    std::optional<Path> current;
    bool started = false;
    bool cancelled = false;
};

std::unique_ptr<PathMonitor> PathMonitor::create(std::unique_ptr<PathSource> source) {
    if (!source) {
        source = PathSource::makeDefault();
    }
    return std::unique_ptr<PathMonitor>(new PathMonitor(std::move(source)));
}

PathMonitor::PathMonitor(std::unique_ptr<PathSource> source)
    : source_(std::move(source)), shared_(std::make_shared<Shared>()) {}

PathMonitor::~PathMonitor() {
    cancel();
}

void PathMonitor::setPathUpdateHandler(UpdateHandler handler) {
    std::lock_guard lock(shared_->mutex);
    shared_->handler = std::move(handler);
}

void PathMonitor::start(std::shared_ptr<dispatch::Queue> queue) {
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->started || shared_->cancelled) {
            return;
        }
        shared_->started = true;
        shared_->queue = std::move(queue);
    }
    // This runs outside the lock because a source may call the observer inside `start`, and
    // `observe` takes the mutex.
    source_->start([shared = shared_](PathStatus status) { shared->observe(status); });
}

void PathMonitor::cancel() {
    bool wasStarted = false;
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->cancelled) {
            return;
        }
        shared_->cancelled = true;
        // If cancelled before starting, the source never started and so is not stopped, and a
        // later `start` returns at once.
        wasStarted = shared_->started;
    }
    if (wasStarted) {
        source_->stop();
    }
}

std::optional<Path> PathMonitor::currentPath() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->current;
}

} // namespace net
