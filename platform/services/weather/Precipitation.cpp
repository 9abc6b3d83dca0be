/*
 * Maps each precipitation kind to the lower-case word shown on screen.
 */
#include "services/weather/Precipitation.h"

namespace weather {

std::string description(Precipitation precipitation) {
    switch (precipitation) {
    case Precipitation::hail:
        return "hail";
    case Precipitation::mixed:
        return "wintry mix";
    case Precipitation::rain:
        return "rain";
    case Precipitation::sleet:
        return "sleet";
    case Precipitation::snow:
        return "snow";
    case Precipitation::none:
        break;
    }
    // Reached for none and for any value outside the enum.
    return "none";
}

} // namespace weather
