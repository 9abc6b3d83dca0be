#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "foundation/Result.h"
#include "services/weather/Location.h"
#include "services/weather/WeatherService.h"
#include "stratocore/WeatherData.h"

namespace stratocore::detail {

/// The client of the weather service: one fetch gathers the four forecasts of a place, stores
/// them as a `WeatherData` and appends that to the history. A reference type with one shared instance;
/// it keeps no state the fetch depends on.
class NetworkManager {
public:
    /// The process-wide client, made on first use.
    [[nodiscard]] static std::shared_ptr<NetworkManager> shared();

    /// Blocks: call it off the main thread. Asks the service for the whole forecast at once (one request
    /// where the service can answer everything in one). The first failed part, in the order current,
    /// minute, hourly, daily, is printed and returned as the very error object the service gave; nothing
    /// is converted and the history is left alone. A missing minute forecast is not a failure.
    [[nodiscard]] foundation::Result<WeatherData> fetchWeather(weather::Location location, const std::string& city,
                                                               WeatherData::Units units,
                                                               weather::WeatherService& service) const;

    /// Recorded only; nothing consults them.
    void updateRemoteConfigValues(int weatherUpdateWidget, int weatherUpdateApp, int widgetDisableLimit);
    [[nodiscard]] int weatherUpdateWidget() const { return weatherUpdateWidget_; }
    [[nodiscard]] int weatherUpdateApp() const { return weatherUpdateApp_; }
    [[nodiscard]] int widgetDisableLimit() const { return widgetDisableLimit_; }

private:
    std::atomic<int> weatherUpdateWidget_ = 1200;
    std::atomic<int> weatherUpdateApp_ = 600;
    std::atomic<int> widgetDisableLimit_ = 1814400;
};

} // namespace stratocore::detail
