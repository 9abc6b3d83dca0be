#include "NetworkManager.h"

#include "WeatherHistory.h"
#include "WeatherKitConversion.h"
#include "foundation/Console.h"

namespace stratocore::detail {
namespace {

// Prints a failed query's reason and hands the same error object on.
foundation::ErrorPtr reported(const foundation::ErrorPtr& error) {
    foundation::print(error->localizedDescription());
    return error;
}

} // namespace

std::shared_ptr<NetworkManager> NetworkManager::shared() {
    static const auto instance = std::make_shared<NetworkManager>();
    return instance;
}

foundation::Result<WeatherData> NetworkManager::fetchWeather(weather::Location location, const std::string& city,
                                                             WeatherData::Units units,
                                                             weather::WeatherService& service) const {
    auto [current, minutes, hours, days] = service.weather(location);
    if (!current) return reported(current.error());
    if (!minutes) return reported(minutes.error());
    if (!hours) return reported(hours.error());
    if (!days) return reported(days.error());

    auto currently = makeCurrently(*current);
    foundation::print("TIME: " + currently.time.description());
    std::optional<WeatherResponse::Minutely> minutely;
    if (*minutes) {
        minutely = makeMinutely(**minutes);
    }
    // The days begin in the zone the day forecast was told in; the hours are told in the same one.
    auto zone = days->timeZoneIdentifier() ? days->timeZoneIdentifier() : hours->timeZoneIdentifier();
    WeatherData result(units, city,
                       WeatherResponse{location.latitude, location.longitude, std::move(currently), std::move(minutely),
                                       makeHourly(*hours), makeDaily(*days), std::move(zone)});
    // A history that cannot be stored never fails the fetch: the weather is still shown, the store
    // printed why, and the stored history stays as it was.
    (void)appendToWeatherHistory(result);
    return result;
}

void NetworkManager::updateRemoteConfigValues(int weatherUpdateWidget, int weatherUpdateApp, int widgetDisableLimit) {
    weatherUpdateWidget_ = weatherUpdateWidget;
    weatherUpdateApp_ = weatherUpdateApp;
    widgetDisableLimit_ = widgetDisableLimit;
}

} // namespace stratocore::detail
