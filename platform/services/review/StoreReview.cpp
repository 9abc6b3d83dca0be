/*
 * Keeps the request log and the presenter in function-local statics, created on first use.
 * requestReview logs before presenting, so requests count even with no presenter installed.
 */
#include "services/review/StoreReview.h"

namespace review {

namespace {

std::vector<foundation::Date>& recorded() {
    static std::vector<foundation::Date> requests;
    return requests;
}

StoreReview::Presenter& installed() {
    static StoreReview::Presenter presenter;
    return presenter;
}

} // namespace

void StoreReview::requestReview() {
    recorded().push_back(foundation::Date::now());
    // The presenter is copied before it runs, so it may replace itself through setPresenter while
    // running.
    if (const auto presenter = installed()) {
        presenter();
    }
}

StoreReview::Presenter StoreReview::setPresenter(Presenter presenter) {
    auto previous = std::move(installed());
    installed() = std::move(presenter);
    return previous;
}

const std::vector<foundation::Date>& StoreReview::requests() {
    return recorded();
}

void StoreReview::clearRequests() {
    recorded().clear();
}

} // namespace review
