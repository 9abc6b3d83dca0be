/*
 * One-shot locator for the main page's weather. Construction only asks for access. startUpdating
 * registers as the platform manager's delegate; the first update whose last fix has a positive
 * horizontal accuracy stops the updates and is reverse geocoded. The locality and coordinates then
 * go to the delegate's manager, whose result returns to the delegate. A location error instead
 * shows the failure alert and stops the updates.
 */
#include "shell/LocationManager.h"

#include "foundation/Console.h"
#include "stratocore/Stratocore.h"
#include "ui/AlertController.h"

namespace vayuna {

std::shared_ptr<LocationManager> LocationManager::create(std::weak_ptr<vayuna::LocationManagerDelegate> delegate,
                                                         location::Geocoder::GazetteerSource gazetteer) {
    // Made only through shared_ptr because startUpdating and the geocoding callback rely on
    // weak_from_this and shared_from_this.
    return std::shared_ptr<LocationManager>(new LocationManager(std::move(delegate), std::move(gazetteer)));
}

LocationManager::LocationManager(std::weak_ptr<vayuna::LocationManagerDelegate> delegate,
                                 location::Geocoder::GazetteerSource gazetteer)
    : delegate_(std::move(delegate)), gazetteer_(std::move(gazetteer)),
      locationManager_(location::LocationManager::create()) {
    locationManager_->setDesiredAccuracy(location::accuracyHundredMeters);
    locationManager_->requestWhenInUseAuthorization();
}

void LocationManager::startUpdating() {
    // The platform manager gets this component as a weak pointer; stopListening clears it so later
    // fixes are not delivered here.
    locationManager_->setDelegate(weak_from_this());
    locationManager_->startUpdatingLocation();
    foundation::print("Started updating location");
}

void LocationManager::stopListening() {
    locationManager_->setDelegate({});
    locationManager_->stopUpdatingLocation();
}

void LocationManager::didUpdateLocations(location::LocationManager& /*manager*/,
                                         const std::vector<location::Location>& locations) {
    // Only the last fix in the list is considered; a non-positive horizontal accuracy marks it
    // unusable and the updates go on.
    const auto fix = locations.back();
    foundation::print("Updated location. New location is: " + fix.description());
    if (fix.horizontalAccuracy <= 0) {
        return;
    }
    // Stopped before geocoding so later fixes cannot start a second lookup for the same request.
    stopListening();
    foundation::print("Stopped updating location");
    // The geocoder, this component and the fix stay alive until the answer comes.
    auto geocoder = location::Geocoder::create(gazetteer_);
    geocoder->reverseGeocodeLocation({fix.coordinate.latitude, fix.coordinate.longitude},
                                     [self = shared_from_this(), fix, geocoder](std::vector<location::Placemark> placemarks,
                                                                                 foundation::ErrorPtr error) {
                                         self->requestWeather(resolveLocality(placemarks, error), fix);
                                     });
}

std::string LocationManager::resolveLocality(const std::vector<location::Placemark>& placemarks,
                                             const foundation::ErrorPtr& error) {
    // Without placemarks, or with no locality on the first one, the name is empty whatever the
    // error.
    if (placemarks.empty() || !placemarks.front().locality) {
        return {};
    }
    if (error) {
        foundation::print("Reverse geocode failed: " + error->localizedDescription());
    }
    return *placemarks.front().locality;
}

void LocationManager::requestWeather(const std::string& city, const location::Location& location) {
    const auto page = delegate();
    if (!page) {
        return;
    }
    // The completion holds the page strongly, so the result still reaches it if other owners
    // release it meanwhile.
    page->manager()->requestWeatherFor(location.coordinate.latitude, location.coordinate.longitude, city,
                                       stratocore::InterfaceType::app,
                                       [page](foundation::Result<stratocore::WeatherData> result) {
                                           page->handleWeatherResult(std::move(result));
                                       });
}

void LocationManager::didFailWithError(location::LocationManager& /*manager*/, const foundation::ErrorPtr& /*error*/) {
    // The alert needs a live delegate; the updates stop either way.
    if (const auto page = delegate()) {
        page->presentAlert(makeFailureAlert());
    }
    stopListening();
}

std::shared_ptr<ui::AlertController> LocationManager::makeFailureAlert() {
    auto alert = ui::AlertController::create("Failed to retrieve location", "Your location is unkown",
                                             ui::AlertControllerStyle::alert);
    // Ok has no handler and only dismisses the alert.
    alert->addAction(ui::AlertAction::create("Ok", ui::AlertActionStyle::defaultStyle));
    // On this desktop the position and the access to it come from the device, which no settings panel
    // changes: the action says how to give the device a position.
    alert->addAction(ui::AlertAction::create("Settings", ui::AlertActionStyle::defaultStyle, [](ui::AlertAction&) {
        foundation::print(std::string(settingsHint));
    }));
    return alert;
}

} // namespace vayuna
