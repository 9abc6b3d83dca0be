/*
 * Formats a fix for log lines: coordinates signed to eight decimals, the accuracy to two, then the
 * timestamp.
 */
#include "services/location/Location.h"

#include "foundation/NumberFormatting.h"

namespace location {

namespace {

// Prefixes non-negative values with "+", zero included; negative values carry their own minus.
std::string signedDegrees(double degrees) {
    return (degrees >= 0 ? "+" : "") + foundation::formatFixed(degrees, 8);
}

} // namespace

std::string Location::description() const {
    return "<" + signedDegrees(coordinate.latitude) + "," + signedDegrees(coordinate.longitude) + "> +/- " +
           foundation::formatFixed(horizontalAccuracy, 2) + "m @ " + timestamp.description();
}

} // namespace location
