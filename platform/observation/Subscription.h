#pragma once

#include <cstdint>
#include <memory>

namespace observation {

namespace detail {

/// What a subscription token points back to: a signal's list of subscribers.
class SubscriberList {
public:
    virtual ~SubscriberList() = default;
    virtual void remove(std::uint64_t id) = 0;
};

} // namespace detail

/// Keeps one subscription to a signal alive: destroying the token (or calling `cancel()`) unsubscribes.
///
/// Movable, not copyable. The token refers to its signal weakly, so it may outlive the signal; it then
/// does nothing. Cancelling from inside the subscriber's own callback is safe: the callback is not
/// called again, and the one running finishes. Main thread only, like the signals it belongs to.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::SubscriberList> list, std::uint64_t id);
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

    /// Unsubscribes now; later calls do nothing.
    void cancel();
    /// True while the token still holds a subscription to a live signal.
    bool isActive() const;

private:
    std::weak_ptr<detail::SubscriberList> list_;
    std::uint64_t id_ = 0;
};

} // namespace observation
