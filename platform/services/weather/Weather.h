#pragma once

#include <optional>

#include "foundation/Result.h"
#include "services/weather/CurrentWeather.h"
#include "services/weather/DayWeather.h"
#include "services/weather/Forecast.h"
#include "services/weather/HourWeather.h"
#include "services/weather/MinuteWeather.h"

namespace weather {

/// A place's whole forecast from one question: the four parts the single queries give, each its own
/// success or failure, so one unreadable part costs only that part.
///
///     auto forecast = weather::WeatherService::shared()->weather({52.52, 13.41});
///     if (forecast.hourly) { show(*forecast.hourly); }
struct Weather {
    foundation::Result<CurrentWeather> current;
    /// None where the service has no minute forecast for the place (not a failure).
    foundation::Result<std::optional<Forecast<MinuteWeather>>> minute;
    foundation::Result<Forecast<HourWeather>> hourly;
    foundation::Result<Forecast<DayWeather>> daily;
};

} // namespace weather
