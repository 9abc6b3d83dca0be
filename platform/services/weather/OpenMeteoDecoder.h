#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Result.h"
#include "services/weather/CurrentWeather.h"
#include "services/weather/DayWeather.h"
#include "services/weather/Forecast.h"
#include "services/weather/HourWeather.h"
#include "services/weather/MinuteWeather.h"
#include "services/weather/Weather.h"

namespace weather::detail {

/// The query parameters (besides location, units and time settings) each kind of request sends; the
/// decoders below read exactly these variables.
inline constexpr std::string_view currentQuery =
    "current=temperature_2m,apparent_temperature,relative_humidity_2m,dew_point_2m,pressure_msl,cloud_cover,"
    "visibility,wind_speed_10m,wind_direction_10m,wind_gusts_10m,weather_code,is_day,uv_index,precipitation";
/// The 15-minute steps the minute query asks for (`forecast_minutely_15` below): the current step and the
/// hour after it. An answer with more has the rest ignored, so its work stays bounded by the question.
inline constexpr std::size_t minuteSteps = 5;
inline constexpr std::string_view minuteQuery =
    "minutely_15=precipitation,rain,snowfall,precipitation_probability,weather_code&forecast_minutely_15=5";
static_assert(minuteQuery.ends_with("forecast_minutely_15=5"), "the minute query asks for minuteSteps steps");
inline constexpr std::string_view hourlyQuery =
    "hourly=temperature_2m,apparent_temperature,relative_humidity_2m,dew_point_2m,pressure_msl,cloud_cover,"
    "visibility,wind_speed_10m,wind_direction_10m,wind_gusts_10m,weather_code,is_day,uv_index,precipitation,"
    "precipitation_probability,snowfall&forecast_hours=25";
inline constexpr std::string_view dailyQuery =
    "daily=weather_code,temperature_2m_max,temperature_2m_min,sunrise,sunset,precipitation_sum,rain_sum,"
    "snowfall_sum,precipitation_probability_max,wind_speed_10m_max,wind_gusts_10m_max,"
    "wind_direction_10m_dominant,uv_index_max,moonrise,moonset,moon_phase&forecast_days=10";

/// The four kinds at once, for one request that answers them all.
std::string weatherQuery();

/// Below this rate (mm/h) a minute counts as dry: the service rounds 15-minute sums to 0.01 mm.
inline constexpr double wetMinuteMillimetersPerHour = 0.1;

/// Decoders of an Open-Meteo answer (metric units, `timeformat=unixtime`). Each fails with an
/// `invalidResponse` error when the body is not the documented JSON or lacks what the value needs
/// (a time; a temperature, or a day's high and low). Elements of a series without those are left out.
foundation::Result<CurrentWeather> decodeCurrent(std::string_view body);
/// None when the answer has no 15-minute series or no precipitation value in it.
foundation::Result<std::optional<Forecast<MinuteWeather>>> decodeMinute(std::string_view body);
foundation::Result<Forecast<HourWeather>> decodeHourly(std::string_view body);
foundation::Result<Forecast<DayWeather>> decodeDaily(std::string_view body);
/// The four parts of one answer to `weatherQuery()`, parsed once. Each part fails or falls back exactly
/// as its decoder above would on the same answer; an unparsable answer fails all four.
Weather decodeWeather(std::string_view body);

/// The `reason` of the service's `{"error":true,"reason":"..."}` body, when `body` is one.
std::optional<std::string> errorReason(std::string_view body);

} // namespace weather::detail
