#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "services/network/PathSource.h"

namespace net {

/// A network a test switches on and off: every source it made (and started) hears each `setStatus`
/// at once, on the calling thread, and the status in force when it starts.
class ScriptedNetwork : public std::enable_shared_from_this<ScriptedNetwork> {
public:
    static std::shared_ptr<ScriptedNetwork> create(PathStatus initial = PathStatus::satisfied);

    std::unique_ptr<PathSource> makeSource();
    void setStatus(PathStatus status);
    /// Sources started and not stopped.
    std::size_t watchers() const;

private:
    class Source;
    explicit ScriptedNetwork(PathStatus initial) : status_(initial) {}

    mutable std::mutex mutex_;
    PathStatus status_;
    std::vector<Source*> watching_;
};

} // namespace net
