#pragma once

#include <optional>
#include <string>

#include "services/weather/Precipitation.h"
#include "services/weather/WeatherCondition.h"

namespace weather {

/// What a WMO weather interpretation code (as Open-Meteo sends it) means for the screens.
struct WeatherCodeMeaning {
    WeatherCondition condition = WeatherCondition::undefined;
    Precipitation precipitation = Precipitation::none;
    /// Base system-symbol name; the night variant where the day glyph shows the Sun.
    std::string symbolName;

    friend bool operator==(const WeatherCodeMeaning&, const WeatherCodeMeaning&) = default;
};

/// Sustained wind speeds from which an otherwise clear or cloudy sky (codes 0-3) reads as breezy
/// (Beaufort 5) or windy (Beaufort 7).
inline constexpr double breezyWindSpeedKilometersPerHour = 29;
inline constexpr double windyWindSpeedKilometersPerHour = 50;

/// Interprets `code`; an absent or unknown code is `undefined` with no precipitation. `isDaylight` picks
/// the day or night symbol. `windSpeedKilometersPerHour`, when given, turns codes 0-3 into breezy or windy
/// with the "wind" symbol.
WeatherCodeMeaning interpretWeatherCode(std::optional<int> code, bool isDaylight,
                                        std::optional<double> windSpeedKilometersPerHour = std::nullopt);

} // namespace weather
