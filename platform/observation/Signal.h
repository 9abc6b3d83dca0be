#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "observation/Subscription.h"

namespace observation {

/// A list of callbacks that `send` calls in the order they subscribed.
///
/// Callbacks may subscribe, unsubscribe or destroy the signal (or its owner) while it sends: a callback
/// unsubscribed during a send is not called by it, one subscribed during a send is called from the next,
/// and once the signal is destroyed the send stops. Main thread only.
template <typename... Args>
class Signal {
public:
    using Callback = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() { state_->alive = false; }

    /// Adds `callback`; it is called until the returned token is cancelled or destroyed.
    Subscription subscribe(Callback callback) {
        auto entry = std::make_shared<Entry>(Entry{state_->nextId++, std::move(callback), true});
        state_->entries.push_back(entry);
        return Subscription(state_, entry->id);
    }

    /// Calls every subscriber. Returns false when the signal was destroyed during the send, so the
    /// sender knows not to touch it (or anything that owned it) again.
    bool send(Args... args) {
        const auto state = state_;
        const auto snapshot = state->entries;
        for (const auto& entry : snapshot) {
            if (!state->alive) {
                return false;
            }
            if (entry->active) {
                // A copy keeps the callback alive even if it unsubscribes itself.
                const Callback callback = entry->callback;
                callback(args...);
            }
        }
        return state->alive;
    }

    /// How many subscribers are registered.
    std::size_t subscriberCount() const { return state_->entries.size(); }

private:
    struct Entry {
        std::uint64_t id;
        Callback callback;
        bool active;
    };

    struct State final : detail::SubscriberList {
        void remove(std::uint64_t id) override {
            const auto found = std::find_if(entries.begin(), entries.end(),
                                            [id](const auto& entry) { return entry->id == id; });
            if (found != entries.end()) {
                (*found)->active = false;
                entries.erase(found);
            }
        }

        std::vector<std::shared_ptr<Entry>> entries;
        std::uint64_t nextId = 1;
        bool alive = true;
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

/// The announcement an observable object makes before any of its published values changes.
using WillChangeSignal = Signal<>;

} // namespace observation
