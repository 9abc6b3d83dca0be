#pragma once

#include <optional>

#include "foundation/Date.h"
#include "services/weather/MoonPhase.h"

namespace weather {

/// The Moon on one local day: its phase, and its rise and set when they happen that day.
struct MoonEvents {
    /// The phase named for the day.
    MoonPhase phase = MoonPhase::newMoon;
    /// When the Moon rises that day, or none.
    std::optional<foundation::Date> moonrise;
    /// When the Moon sets that day, or none.
    std::optional<foundation::Date> moonset;

    friend bool operator==(const MoonEvents&, const MoonEvents&) = default;
};

} // namespace weather
