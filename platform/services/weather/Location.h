#pragma once

namespace weather {

/// A place on Earth in WGS84 degrees: the coordinate a weather query is made for.
struct Location {
    /// Degrees north, -90 to 90.
    double latitude = 0;
    /// Degrees east, -180 to 180.
    double longitude = 0;

    friend bool operator==(const Location&, const Location&) = default;
};

} // namespace weather
