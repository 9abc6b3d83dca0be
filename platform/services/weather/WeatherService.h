#pragma once

#include <memory>
#include <optional>

#include "foundation/Result.h"
#include "services/weather/CurrentWeather.h"
#include "services/weather/DayWeather.h"
#include "services/weather/Forecast.h"
#include "services/weather/HourWeather.h"
#include "services/weather/Location.h"
#include "services/weather/MinuteWeather.h"
#include "services/weather/Weather.h"
#include "services/weather/WeatherAttribution.h"

namespace weather {

/// The weather service: one failable, blocking query per kind of forecast.
///
/// Queries block until the answer is in, so call them from a background thread, never the main one. Every
/// query is safe to call from several threads at once. Failures are errors whose `localizedDescription()`
/// is a sentence for people without addresses, queries or keys.
///
///     auto service = weather::WeatherService::shared();
///     auto now = service->current({52.52, 13.41});
///     if (!now) { foundation::print(now.error()->localizedDescription()); }
class WeatherService {
public:
    virtual ~WeatherService() = default;

    /// The conditions now.
    [[nodiscard]] virtual foundation::Result<CurrentWeather> current(Location location) = 0;
    /// Minute by minute precipitation for the next hour, with a summary; none where the service has no
    /// minute forecast for the place (not a failure).
    [[nodiscard]] virtual foundation::Result<std::optional<Forecast<MinuteWeather>>>
    minute(Location location) = 0;
    /// 25 hours starting with the current hour.
    [[nodiscard]] virtual foundation::Result<Forecast<HourWeather>> hourly(Location location) = 0;
    /// 10 local days starting with today.
    [[nodiscard]] virtual foundation::Result<Forecast<DayWeather>> daily(Location location) = 0;
    /// The four parts at once. This asks the four queries above in order, each only after the previous
    /// one succeeded; the parts after a failure carry that failure. A service that can answer everything
    /// in one request does so instead.
    [[nodiscard]] virtual Weather weather(Location location);
    /// Who provides the data.
    [[nodiscard]] virtual foundation::Result<WeatherAttribution> attribution() = 0;

    /// The process-wide service: the one last installed with `setShared`, otherwise an Open-Meteo service
    /// with default settings, created on first use. Safe from any thread.
    static std::shared_ptr<WeatherService> shared();
    /// Installs `service` as the process-wide one (the device host, tests); null restores the default.
    /// Queries already running on the previous service finish on it.
    static void setShared(std::shared_ptr<WeatherService> service);

protected:
    WeatherService() = default;
};

} // namespace weather
