#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "dispatch/Queue.h"
#include "services/network/Path.h"
#include "services/network/PathSource.h"

namespace net {

/// Watches whether the device can reach the network and reports it on the caller's queue: once soon
/// after `start` and then at every change between satisfied and unsatisfied.
///
/// `cancel()` (or destroying the monitor) stops the reports, including those already sent to the queue
/// and not yet run. A monitor starts once; the handler is set before `start`. Any thread.
class PathMonitor {
public:
    using UpdateHandler = std::function<void(const Path&)>;

    /// A monitor over `source`, or over `PathSource::makeDefault()` (the kernel's routing state).
    static std::unique_ptr<PathMonitor> create(std::unique_ptr<PathSource> source = nullptr);
    ~PathMonitor();
    PathMonitor(const PathMonitor&) = delete;
    PathMonitor& operator=(const PathMonitor&) = delete;

    void setPathUpdateHandler(UpdateHandler handler);
    /// Starts watching; reports run on `queue`, which the monitor keeps alive. A second start does nothing.
    void start(std::shared_ptr<dispatch::Queue> queue);
    void cancel();
    /// The last status the source gave, if any yet.
    std::optional<Path> currentPath() const;

private:
    struct Shared;

    explicit PathMonitor(std::unique_ptr<PathSource> source);

    std::unique_ptr<PathSource> source_;
    std::shared_ptr<Shared> shared_;
};

} // namespace net
