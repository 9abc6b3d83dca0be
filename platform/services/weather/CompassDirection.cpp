/*
 * Maps an angle to one of 16 compass points, and names each point from a table indexed in the
 * enum's order.
 */
#include "services/weather/CompassDirection.h"

#include <array>
#include <cmath>

namespace weather {
namespace {

struct Point {
    const char* abbreviation;
    const char* description;
};

constexpr std::array<Point, 16> points{{
    {"N", "North"},
    {"NNE", "North-Northeast"},
    {"NE", "Northeast"},
    {"ENE", "East-Northeast"},
    {"E", "East"},
    {"ESE", "East-Southeast"},
    {"SE", "Southeast"},
    {"SSE", "South-Southeast"},
    {"S", "South"},
    {"SSW", "South-Southwest"},
    {"SW", "Southwest"},
    {"WSW", "West-Southwest"},
    {"W", "West"},
    {"WNW", "West-Northwest"},
    {"NW", "Northwest"},
    {"NNW", "North-Northwest"},
}};

const Point& point(CompassDirection direction) {
    // at() throws for a value outside the 16 enumerators instead of reading past the table.
    return points.at(static_cast<std::size_t>(direction));
}

} // namespace

CompassDirection compassDirection(foundation::Angle direction) {
    const double degrees = direction.converted(foundation::UnitAngle::degrees).value;
    if (!std::isfinite(degrees)) {
        return CompassDirection::north;
    }
    // The outer fmod folds negative angles into [0, 360): -30 stays -30 after the first fmod, then
    // becomes 330.
    const double wrapped = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
    // Adding half a sector centres each sector on its point. 350 gives 16.05, floor 16, and % 16
    // wraps it to north; 11.25 gives exactly 1, north-northeast.
    const auto sector = static_cast<int>(std::floor((wrapped + 11.25) / 22.5)) % 16;
    return static_cast<CompassDirection>(sector);
}

std::string abbreviation(CompassDirection direction) {
    return point(direction).abbreviation;
}

std::string description(CompassDirection direction) {
    return point(direction).description;
}

} // namespace weather
