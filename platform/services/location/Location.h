#pragma once

#include <string>

#include "foundation/Date.h"
#include "services/location/Coordinate.h"

namespace location {

/// One fix of the device's position.
struct Location {
    Coordinate coordinate;
    /// The radius in metres within which the true position lies; 0 or less: the fix has no usable
    /// position (a reading that did not settle).
    double horizontalAccuracy = -1.0;
    foundation::Date timestamp;

    /// "<+47.37689000,+8.54169000> +/- 100.00m @ 2025-01-01 00:00:00 +0000": for log lines.
    std::string description() const;

    bool operator==(const Location&) const = default;
};

} // namespace location
