/*
 * Implements the token that unsubscribes from a signal's list through a weak pointer, so a token
 * that outlives its signal does nothing; an id of 0 marks an empty or spent token.
 */
#include "observation/Subscription.h"

#include <utility>

namespace observation {

Subscription::Subscription(std::weak_ptr<detail::SubscriberList> list, std::uint64_t id)
    : list_(std::move(list)), id_(id) {}

Subscription::Subscription(Subscription&& other) noexcept
    : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Drops this token's own subscription before taking over the other's.
        cancel();
        list_ = std::move(other.list_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Subscription::~Subscription() {
    cancel();
}

void Subscription::cancel() {
    const auto id = std::exchange(id_, 0);
    if (auto list = std::exchange(list_, {}).lock(); list && id != 0) {
        list->remove(id);
    }
}

bool Subscription::isActive() const {
    return id_ != 0 && !list_.expired();
}

} // namespace observation
