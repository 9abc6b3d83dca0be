#pragma once

#include <string>

#include "foundation/Measurement.h"

namespace weather {

/// One of the 16 points of the compass, naming where the wind comes from.
enum class CompassDirection {
    north,
    northNortheast,
    northeast,
    eastNortheast,
    east,
    eastSoutheast,
    southeast,
    southSoutheast,
    south,
    southSouthwest,
    southwest,
    westSouthwest,
    west,
    westNorthwest,
    northwest,
    northNorthwest,
};

/// The point whose 22.5° sector holds `direction` (true north 0°, clockwise); sectors are centred on
/// their point, so [348.75°, 11.25°) is north. Any finite angle is accepted and wrapped; a non-finite one
/// reads as north.
CompassDirection compassDirection(foundation::Angle direction);

/// "N", "NNE", "NE", ...
std::string abbreviation(CompassDirection direction);

/// "North", "North-Northeast", "Northeast", ...
std::string description(CompassDirection direction);

} // namespace weather
