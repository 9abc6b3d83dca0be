#pragma once

#include <string>

#include "foundation/Date.h"
#include "foundation/Measurement.h"
#include "services/weather/MoonEvents.h"
#include "services/weather/Precipitation.h"
#include "services/weather/SunEvents.h"
#include "services/weather/UVIndex.h"
#include "services/weather/WeatherCondition.h"
#include "services/weather/Wind.h"

namespace weather {

/// The weather over one local calendar day.
struct DayWeather {
    /// Local midnight at the start of the day.
    foundation::Date date;
    /// The day's most severe condition.
    WeatherCondition condition = WeatherCondition::undefined;
    /// Base name of the system symbol, always the daytime variant.
    std::string symbolName;
    foundation::Temperature highTemperature;
    foundation::Temperature lowTemperature;
    Precipitation precipitation = Precipitation::none;
    /// The highest hourly probability of precipitation, 0 to 1.
    double precipitationChance = 0;
    /// Liquid-water depth over the day (rain, showers and melted snow).
    foundation::Length precipitationAmount{0, foundation::UnitLength::millimeters};
    /// Rain over the day.
    foundation::Length rainfallAmount{0, foundation::UnitLength::millimeters};
    /// Snow depth over the day.
    foundation::Length snowfallAmount{0, foundation::UnitLength::centimeters};
    SunEvents sun;
    MoonEvents moon;
    /// The day's highest index.
    UVIndex uvIndex;
    /// Dominant direction with the day's highest sustained speed and gust.
    Wind wind;

    friend bool operator==(const DayWeather&, const DayWeather&) = default;
};

} // namespace weather
