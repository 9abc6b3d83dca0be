#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/location/Geocoder.h"
#include "services/location/LocationManager.h"
#include "shell/LocationManagerDelegate.h"

namespace ui {
class AlertController;
}

namespace vayuna {

/// The weather of the device's own position: takes the first usable fix of a start, stops the updates,
/// names the place by reverse geocoding and asks the delegate's weather source for its weather; a
/// location failure shows "Failed to retrieve location" with "Ok" and "Settings".
///
/// Idle when made (hundred-metre accuracy, the user asked for access at once); `startUpdating` runs the
/// whole road once more. The delegate (the main page) is held weakly. Main thread only.
class LocationManager final : public location::LocationManagerDelegate,
                              public std::enable_shared_from_this<LocationManager> {
public:
    static std::shared_ptr<LocationManager> create(
        std::weak_ptr<vayuna::LocationManagerDelegate> delegate,
        location::Geocoder::GazetteerSource gazetteer = &maps::Gazetteer::shared);

    std::shared_ptr<vayuna::LocationManagerDelegate> delegate() const { return delegate_.lock(); }
    /// The location service's manager this component listens to while it updates.
    const std::shared_ptr<location::LocationManager>& locationManager() const { return locationManager_; }

    /// Becomes the platform manager's delegate, starts its updates and says "Started updating location".
    void startUpdating();

    /// Hands a located place to the delegate's weather source; nothing once the delegate is gone.
    void requestWeather(const std::string& city, const location::Location& location);

    /// The city name of a reverse geocoding answer: the first placemark's locality, or empty.
    static std::string resolveLocality(const std::vector<location::Placemark>& placemarks,
                                       const foundation::ErrorPtr& error);
    /// What the failure alert's "Settings" prints: how to give the device a position.
    static constexpr std::string_view settingsHint =
        "Location access comes from the device: start vayuna with --location LAT,LON to give it a position.";
    /// The alert of a location failure: "Ok", then "Settings" (prints `settingsHint`).
    static std::shared_ptr<ui::AlertController> makeFailureAlert();

    void didUpdateLocations(location::LocationManager& manager, const std::vector<location::Location>& locations) override;
    void didFailWithError(location::LocationManager& manager, const foundation::ErrorPtr& error) override;

private:
    LocationManager(std::weak_ptr<vayuna::LocationManagerDelegate> delegate, location::Geocoder::GazetteerSource gazetteer);

    void stopListening();

    std::weak_ptr<vayuna::LocationManagerDelegate> delegate_;
    location::Geocoder::GazetteerSource gazetteer_;
    std::shared_ptr<location::LocationManager> locationManager_;
};

} // namespace vayuna
