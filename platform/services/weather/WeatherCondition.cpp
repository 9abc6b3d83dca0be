/*
 * Turns each weather condition into the fixed English title-case text the screens show.
 * `description` switches over every enumerator and returns a literal for each. `undefined`, and
 * any value that matches no listed case, falls through to "Unknown". Nothing here looks up the
 * locale, so the text never changes with the user's settings.
 */
#include "services/weather/WeatherCondition.h"

namespace weather {

// Every named case returns at once; only values that leave the switch reach the final return.
std::string description(WeatherCondition condition) {
    switch (condition) {
    case WeatherCondition::blizzard:
        return "Blizzard";
    case WeatherCondition::blowingDust:
        return "Blowing Dust";
    case WeatherCondition::blowingSnow:
        return "Blowing Snow";
    case WeatherCondition::breezy:
        return "Breezy";
    case WeatherCondition::clear:
        return "Clear";
    case WeatherCondition::cloudy:
        return "Cloudy";
    case WeatherCondition::drizzle:
        return "Drizzle";
    case WeatherCondition::flurries:
        return "Flurries";
    case WeatherCondition::foggy:
        return "Foggy";
    case WeatherCondition::freezingDrizzle:
        return "Freezing Drizzle";
    case WeatherCondition::freezingRain:
        return "Freezing Rain";
    case WeatherCondition::frigid:
        return "Frigid";
    case WeatherCondition::hail:
        return "Hail";
    case WeatherCondition::haze:
        return "Haze";
    case WeatherCondition::heavyRain:
        return "Heavy Rain";
    case WeatherCondition::heavySnow:
        return "Heavy Snow";
    case WeatherCondition::hot:
        return "Hot";
    case WeatherCondition::hurricane:
        return "Hurricane";
    case WeatherCondition::isolatedThunderstorms:
        return "Isolated Thunderstorms";
    case WeatherCondition::mostlyClear:
        return "Mostly Clear";
    case WeatherCondition::mostlyCloudy:
        return "Mostly Cloudy";
    case WeatherCondition::partlyCloudy:
        return "Partly Cloudy";
    case WeatherCondition::rain:
        return "Rain";
    case WeatherCondition::scatteredThunderstorms:
        return "Scattered Thunderstorms";
    case WeatherCondition::sleet:
        return "Sleet";
    case WeatherCondition::smoky:
        return "Smoky";
    case WeatherCondition::snow:
        return "Snow";
    case WeatherCondition::strongStorms:
        return "Strong Storms";
    case WeatherCondition::sunFlurries:
        return "Sun Flurries";
    case WeatherCondition::sunShowers:
        return "Sun Showers";
    case WeatherCondition::thunderstorms:
        return "Thunderstorms";
    case WeatherCondition::tropicalStorm:
        return "Tropical Storm";
    case WeatherCondition::windy:
        return "Windy";
    case WeatherCondition::wintryMix:
        return "Wintry Mix";
    // `undefined` breaks instead of returning its own text, so it shares "Unknown" with any value
    // outside the listed enumerators.
    case WeatherCondition::undefined:
        break;
    }
    return "Unknown";
}

} // namespace weather
