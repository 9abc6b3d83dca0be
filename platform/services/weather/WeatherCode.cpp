/*
 * Maps a WMO weather code, day or night, and optional wind speed to a condition, a precipitation
 * kind and a symbol name. `interpretWeatherCode` sends codes outside 0-3 to `precipitating`; for
 * codes 0-3 it first checks the wind and only falls back to `sky` when the wind is below both
 * thresholds. Any code that no case lists ends as `undefined` with the warning symbol.
 */
#include "services/weather/WeatherCode.h"

namespace weather {
namespace {

using C = WeatherCondition;
using P = Precipitation;

// Moves `symbol` into the result so each case builds its answer in one line.
WeatherCodeMeaning meaning(C condition, P precipitation, std::string symbol) {
    return {condition, precipitation, std::move(symbol)};
}

// Only called with 0-3, so the default covers code 3, overcast, as cloudy with no day or night
// variant.
WeatherCodeMeaning sky(int code, bool day) {
    switch (code) {
    case 0:
        return meaning(C::clear, P::none, day ? "sun.max" : "moon.stars");
    case 1:
        return meaning(C::mostlyClear, P::none, day ? "sun.max" : "moon.stars");
    case 2:
        return meaning(C::partlyCloudy, P::none, day ? "cloud.sun" : "cloud.moon");
    default:
        return meaning(C::cloudy, P::none, "cloud");
    }
}

WeatherCodeMeaning precipitating(int code, bool day) {
    switch (code) {
    case 45:
    case 48:
        return meaning(C::foggy, P::none, "cloud.fog");
    case 51:
    case 53:
    case 55:
        return meaning(C::drizzle, P::rain, "cloud.drizzle");
    case 56:
    case 57:
        return meaning(C::freezingDrizzle, P::sleet, "cloud.sleet");
    case 61:
    case 63:
    case 81:
        return meaning(C::rain, P::rain, "cloud.rain");
    case 65:
    case 82:
        return meaning(C::heavyRain, P::rain, "cloud.heavyrain");
    case 66:
    case 67:
        return meaning(C::freezingRain, P::sleet, "cloud.sleet");
    case 71:
        return meaning(C::flurries, P::snow, "cloud.snow");
    case 73:
    case 77:
        return meaning(C::snow, P::snow, "cloud.snow");
    case 75:
    case 86:
        return meaning(C::heavySnow, P::snow, "cloud.snow");
    case 80:
        // Only code 80 changes its condition by time of day: sun showers by day, plain rain with
        // the moon symbol by night.
        return day ? meaning(C::sunShowers, P::rain, "cloud.sun.rain")
                   : meaning(C::rain, P::rain, "cloud.moon.rain");
    case 85:
        return meaning(day ? C::sunFlurries : C::flurries, P::snow, "cloud.snow");
    case 95:
        return meaning(C::thunderstorms, P::rain, "cloud.bolt.rain");
    case 96:
        return meaning(C::thunderstorms, P::hail, "cloud.bolt.rain");
    case 99:
        return meaning(C::strongStorms, P::hail, "cloud.hail");
    // Negative codes reach here too, since the caller sends everything outside 0-3.
    default:
        return meaning(C::undefined, P::none, "exclamationmark.triangle");
    }
}

} // namespace

WeatherCodeMeaning interpretWeatherCode(std::optional<int> code, bool isDaylight,
                                        std::optional<double> windSpeedKilometersPerHour) {
    if (!code) {
        return meaning(C::undefined, P::none, "exclamationmark.triangle");
    }
    if (*code < 0 || *code > 3) {
        return precipitating(*code, isDaylight);
    }
    // A missing wind counts as still air, so without a speed codes 0-3 never read as breezy or
    // windy.
    const double wind = windSpeedKilometersPerHour.value_or(0);
    // Windy is tested before breezy because every windy speed also passes the breezy test. For
    // example, code 1 at 35 km/h is breezy and at 50 km/h is windy; at 28 km/h it stays mostly
    // clear.
    if (wind >= windyWindSpeedKilometersPerHour) {
        return meaning(C::windy, P::none, "wind");
    }
    if (wind >= breezyWindSpeedKilometersPerHour) {
        return meaning(C::breezy, P::none, "wind");
    }
    return sky(*code, isDaylight);
}

} // namespace weather
