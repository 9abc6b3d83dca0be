#pragma once

#include "device/DeviceOptions.h"

namespace location {

/// A position on the earth in degrees (latitude -90...90, longitude -180...180): the device's own type,
/// so the fix `--location` gave travels unchanged.
using Coordinate = device::Coordinate;

} // namespace location
