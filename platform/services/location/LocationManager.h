#pragma once

#include <memory>

#include "services/location/AuthorizationStatus.h"
#include "services/location/LocationManagerDelegate.h"
#include "services/location/LocationSource.h"

namespace location {

/// Desired accuracies in metres: the best the device can do, and within a hundred metres.
inline constexpr double accuracyBest = -1.0;
inline constexpr double accuracyHundredMeters = 100.0;

/// The application's handle on the device's position: asks for access, starts and stops updates and
/// hands each batch or failure to its delegate, on the main thread.
///
/// The delegate is held weakly and read at each delivery: once it is cleared (or gone) nothing more is
/// delivered, even what was already on its way; so is everything after `stopUpdatingLocation`. A
/// delegate may stop the updates or release the manager from inside a callback. Main thread only.
class LocationManager : public std::enable_shared_from_this<LocationManager> {
public:
    /// A manager over `source` (the process's unless given).
    static std::shared_ptr<LocationManager> create(std::shared_ptr<LocationSource> source = LocationSource::shared());

    AuthorizationStatus authorizationStatus() const { return source_->authorizationStatus(); }
    /// Asks the user once (see `LocationSource::requestWhenInUseAuthorization`).
    void requestWhenInUseAuthorization() { source_->requestWhenInUseAuthorization(); }

    /// The accuracy in metres the next start asks for (`accuracyBest` unless set).
    double desiredAccuracy() const { return desiredAccuracy_; }
    void setDesiredAccuracy(double metres) { desiredAccuracy_ = metres; }

    std::shared_ptr<LocationManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) { delegate_ = std::move(delegate); }

    /// Starts delivering (fixes once access is granted, a `denied` failure when it is not); does
    /// nothing while already updating.
    void startUpdatingLocation();
    void stopUpdatingLocation() { updates_.reset(); }
    bool isUpdatingLocation() const { return updates_ != nullptr; }

private:
    explicit LocationManager(std::shared_ptr<LocationSource> source) : source_(std::move(source)) {}

    void receive(const LocationEvent& event);

    std::shared_ptr<LocationSource> source_;
    double desiredAccuracy_ = accuracyBest;
    std::weak_ptr<LocationManagerDelegate> delegate_;
    std::unique_ptr<LocationSource::Updates> updates_;
};

} // namespace location
