#pragma once

#include <string>

namespace weather {

/// The weather's overall state, as the weather service names it.
enum class WeatherCondition {
    blizzard,
    blowingDust,
    blowingSnow,
    breezy,
    clear,
    cloudy,
    drizzle,
    flurries,
    foggy,
    freezingDrizzle,
    freezingRain,
    frigid,
    hail,
    haze,
    heavyRain,
    heavySnow,
    hot,
    hurricane,
    isolatedThunderstorms,
    mostlyClear,
    mostlyCloudy,
    partlyCloudy,
    rain,
    scatteredThunderstorms,
    sleet,
    smoky,
    snow,
    strongStorms,
    sunFlurries,
    sunShowers,
    thunderstorms,
    tropicalStorm,
    windy,
    wintryMix,
    /// The service reported a state we cannot name (an unknown code, or none).
    undefined,
};

/// The text the screens show for a condition, in title case: "Mostly Clear", "Heavy Rain".
std::string description(WeatherCondition condition);

} // namespace weather
