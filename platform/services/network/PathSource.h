#pragma once

#include <functional>
#include <memory>

#include "services/network/Path.h"

namespace net {

/// Where a path monitor learns the network's state: the kernel (`NetlinkPathSource`) or a test
/// (`ScriptedPathSource`). One source serves one monitor.
class PathSource {
public:
    /// Called with the status as the source sees it, soon after `start` and whenever it may have
    /// changed (repeats are allowed; the monitor reports changes only). Any thread.
    using Observer = std::function<void(PathStatus)>;

    virtual ~PathSource() = default;
    /// Begins watching. Called once.
    virtual void start(Observer observer) = 0;
    /// Ends watching: once it returns, the observer is not called again.
    virtual void stop() = 0;

    using Factory = std::function<std::unique_ptr<PathSource>()>;
    /// A source for a new monitor: the kernel's unless a test installed a factory.
    static std::unique_ptr<PathSource> makeDefault();
    /// Replaces the factory `makeDefault` uses (empty: the kernel's again); returns the previous one.
    /// Set it before monitors are made.
    static Factory installFactory(Factory factory);
};

} // namespace net
