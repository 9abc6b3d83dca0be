#pragma once

#include <optional>

#include "foundation/Date.h"
#include "services/weather/MoonPhase.h"

namespace weather {

/// The Moon on one local day: its phase, and its rise and set when they happen that day.
struct MoonEvents {
    MoonPhase phase = MoonPhase::newMoon;
    std::optional<foundation::Date> moonrise;
    std::optional<foundation::Date> moonset;

    friend bool operator==(const MoonEvents&, const MoonEvents&) = default;
};

} // namespace weather
