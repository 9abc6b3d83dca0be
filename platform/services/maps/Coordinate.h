#pragma once

#include <cmath>

namespace maps {

/// A point on the Earth: latitude and longitude in degrees (WGS 84), north and east positive.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;

    /// True when both are finite, the latitude lies in [-90, 90] and the longitude in [-180, 180].
    bool isValid() const {
        return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90 &&
               std::abs(longitude) <= 180;
    }

    bool operator==(const Coordinate&) const = default;
};

/// The mean radius of the Earth in metres, the sphere distances are measured on.
inline constexpr double earthRadiusMeters = 6'371'008.8;

/// The great-circle distance between two valid coordinates, in metres (haversine, on a sphere).
double distanceMeters(Coordinate from, Coordinate to);

} // namespace maps
