#pragma once

#include <optional>
#include <string>

#include "foundation/Date.h"
#include "foundation/Measurement.h"
#include "services/weather/UVIndex.h"
#include "services/weather/WeatherCondition.h"
#include "services/weather/Wind.h"

namespace weather {

/// The conditions now at a place. Measurements carry the units the service delivered (metric); convert
/// them with `converted(...)` before taking a number.
struct CurrentWeather {
    /// The moment the conditions describe (the service's current 15-minute or hourly step).
    foundation::Date date;
    WeatherCondition condition = WeatherCondition::undefined;
    /// Base name of the system symbol for the condition, with a night variant where the glyph shows the
    /// Sun: "sun.max" by day, "moon.stars" by night.
    std::string symbolName;
    /// Air temperature at 2 m.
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
    /// The rate of precipitation over the service's current step, as a speed (the depth of water per
    /// time: 1 mm/h is 1/3 600 000 m/s).
    foundation::Speed precipitationIntensity{0, foundation::UnitSpeed::metersPerSecond};
    /// Whether the Sun is up.
    bool isDaylight = true;

    friend bool operator==(const CurrentWeather&, const CurrentWeather&) = default;
};

} // namespace weather
