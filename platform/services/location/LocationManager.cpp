/*
 * Subscribes a manager to its source's updates and passes each event on to the delegate.
 */
#include "services/location/LocationManager.h"

namespace location {

std::shared_ptr<LocationManager> LocationManager::create(std::shared_ptr<LocationSource> source) {
    return std::shared_ptr<LocationManager>(new LocationManager(std::move(source)));
}

void LocationManager::startUpdatingLocation() {
    // A second start keeps the running subscription rather than opening another.
    if (updates_) {
        return;
    }
    // The weak capture keeps the subscription from holding the manager alive; events that arrive
    // after the manager is released are ignored.
    updates_ = source_->startUpdates(desiredAccuracy_, [weak = weak_from_this()](const LocationEvent& event) {
        if (const auto self = weak.lock()) {
            self->receive(event);
        }
    });
}

void LocationManager::receive(const LocationEvent& event) {
    // With no delegate, the event is dropped rather than kept for later.
    const auto delegate = delegate_.lock();
    if (!delegate) {
        return;
    }
    if (const auto* batch = std::get_if<std::vector<Location>>(&event)) {
        // An empty batch is dropped, since delegates are promised non-empty batches.
        if (!batch->empty()) {
            delegate->didUpdateLocations(*this, *batch);
        }
    } else {
        delegate->didFailWithError(*this, std::get<foundation::ErrorPtr>(event));
    }
}

} // namespace location
