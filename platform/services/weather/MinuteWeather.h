#pragma once

#include "foundation/Date.h"
#include "foundation/Measurement.h"
#include "services/weather/Precipitation.h"

namespace weather {

/// The precipitation expected in one minute.
struct MinuteWeather {
    /// The start of the minute.
    foundation::Date date;
    /// What falls; `none` when nothing measurable does.
    Precipitation precipitation = Precipitation::none;
    /// Probability of precipitation, 0 to 1.
    double precipitationChance = 0;
    /// The rate of precipitation, as a speed (depth of water per time).
    foundation::Speed precipitationIntensity{0, foundation::UnitSpeed::metersPerSecond};

    friend bool operator==(const MinuteWeather&, const MinuteWeather&) = default;
};

} // namespace weather
