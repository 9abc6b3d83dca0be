#pragma once

#include <optional>
#include <string>

#include "foundation/Date.h"
#include "foundation/Measurement.h"
#include "services/weather/Precipitation.h"
#include "services/weather/UVIndex.h"
#include "services/weather/WeatherCondition.h"
#include "services/weather/Wind.h"

namespace weather {

/// The weather in one hour.
struct HourWeather {
    /// The start of the hour.
    foundation::Date date;
    WeatherCondition condition = WeatherCondition::undefined;
    /// Base name of the system symbol, with day and night variants (see `CurrentWeather::symbolName`).
    std::string symbolName;
    foundation::Temperature temperature;
    /// The felt temperature; the air temperature when the service reports none.
    foundation::Temperature apparentTemperature;
    /// Absent when the service reports none.
    std::optional<foundation::Temperature> dewPoint;
    /// Relative humidity, 0 to 1.
    double humidity = 0;
    /// Sea-level pressure in hectopascals; absent when the service reports none.
    std::optional<double> pressure;
    /// Fraction of the sky covered, 0 to 1.
    double cloudCover = 0;
    /// Absent when the service reports none.
    std::optional<foundation::Length> visibility;
    UVIndex uvIndex;
    Wind wind;
    Precipitation precipitation = Precipitation::none;
    /// Probability of precipitation, 0 to 1.
    double precipitationChance = 0;
    /// Liquid-water depth expected in the hour.
    foundation::Length precipitationAmount{0, foundation::UnitLength::millimeters};
    /// Snow depth expected in the hour.
    foundation::Length snowfallAmount{0, foundation::UnitLength::centimeters};
    /// Whether the Sun is up.
    bool isDaylight = true;

    friend bool operator==(const HourWeather&, const HourWeather&) = default;
};

} // namespace weather
