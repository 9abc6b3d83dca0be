#pragma once

#include <optional>

#include "foundation/Measurement.h"
#include "services/weather/CompassDirection.h"

namespace weather {

/// The wind at 10 m above ground.
struct Wind {
    /// Where the wind comes from: true north 0°, clockwise.
    foundation::Angle direction{0, foundation::UnitAngle::degrees};
    /// `direction` binned to a compass point.
    CompassDirection compassDirection = CompassDirection::north;
    /// The sustained speed.
    foundation::Speed speed{0, foundation::UnitSpeed::kilometersPerHour};
    /// The strongest gust, when the service reports one.
    std::optional<foundation::Speed> gust;

    friend bool operator==(const Wind&, const Wind&) = default;
};

} // namespace weather
