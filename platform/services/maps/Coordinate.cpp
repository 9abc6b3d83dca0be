/*
 * Haversine distance on a sphere of earthRadiusMeters; one degree along a meridian comes to about
 * 111,195 m.
 */
#include "services/maps/Coordinate.h"

#include <algorithm>
#include <numbers>

namespace maps {

double distanceMeters(Coordinate from, Coordinate to) {
    constexpr double radians = std::numbers::pi / 180;
    const double dLatitude = (to.latitude - from.latitude) * radians;
    const double dLongitude = (to.longitude - from.longitude) * radians;
    const double a = std::sin(dLatitude / 2) * std::sin(dLatitude / 2) +
                     std::cos(from.latitude * radians) * std::cos(to.latitude * radians) *
                         std::sin(dLongitude / 2) * std::sin(dLongitude / 2);
    // Rounding can leave a slightly above 1; the clamp keeps sqrt and asin from producing NaN.
    return 2 * earthRadiusMeters * std::asin(std::sqrt(std::clamp(a, 0.0, 1.0)));
}

} // namespace maps
