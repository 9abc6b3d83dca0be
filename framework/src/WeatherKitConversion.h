#pragma once

#include "services/weather/CurrentWeather.h"
#include "services/weather/DayWeather.h"
#include "services/weather/Forecast.h"
#include "services/weather/HourWeather.h"
#include "services/weather/MinuteWeather.h"
#include "stratocore/WeatherResponse.h"

namespace stratocore::detail {

// The weather service's answers as stored records. Measurements are converted to °F, miles per hour and
// inches before their number is taken, so the stored forecast never depends on the device's units.
// Pure; they never fail.

[[nodiscard]] WeatherResponse::Currently makeCurrently(const weather::CurrentWeather& current);
[[nodiscard]] WeatherResponse::Minutely makeMinutely(const weather::Forecast<weather::MinuteWeather>& minutes);
[[nodiscard]] WeatherResponse::Hourly makeHourly(const weather::Forecast<weather::HourWeather>& hours);
[[nodiscard]] WeatherResponse::Daily makeDaily(const weather::Forecast<weather::DayWeather>& days);

} // namespace stratocore::detail
