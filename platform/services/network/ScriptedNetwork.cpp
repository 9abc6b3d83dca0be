/*
 * Each started source puts its own pointer in the network's `watching_` and removes it on `stop`
 * or destruction. `setStatus` records the status and calls every listed observer while holding the
 * network's mutex. Sources keep the network alive through a shared pointer.
 */
#include "services/network/ScriptedNetwork.h"

#include <algorithm>

namespace net {

class ScriptedNetwork::Source final : public PathSource {
public:
    explicit Source(std::shared_ptr<ScriptedNetwork> network) : network_(std::move(network)) {}
    ~Source() override { stop(); }

    void start(Observer observer) override {
        std::lock_guard lock(network_->mutex_);
        observer_ = std::move(observer);
        network_->watching_.push_back(this);
        // The current status arrives inside `start`, on the starting thread.
        observer_(network_->status_);
    }
    void stop() override {
        std::lock_guard lock(network_->mutex_);
        // Erasing an absent pointer does nothing, so stopping before start, or twice, is allowed.
        std::erase(network_->watching_, this);
    }
    void report(PathStatus status) { observer_(status); }

private:
    std::shared_ptr<ScriptedNetwork> network_;
    Observer observer_;
};

std::shared_ptr<ScriptedNetwork> ScriptedNetwork::create(PathStatus initial) {
    return std::shared_ptr<ScriptedNetwork>(new ScriptedNetwork(initial));
}

std::unique_ptr<PathSource> ScriptedNetwork::makeSource() {
    return std::make_unique<Source>(shared_from_this());
}

void ScriptedNetwork::setStatus(PathStatus status) {
    std::lock_guard lock(mutex_);
    status_ = status;
    for (auto* source : watching_) {
        source->report(status);
    }
}

std::size_t ScriptedNetwork::watchers() const {
    std::lock_guard lock(mutex_);
    return watching_.size();
}

} // namespace net
