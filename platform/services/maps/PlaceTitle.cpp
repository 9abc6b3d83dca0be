/*
 * Builds "Name, Region, Country" titles, leaving out an empty region and appending the coordinate
 * in two-decimal degrees with hemisphere letters when one is given.
 */
#include "services/maps/PlaceTitle.h"

#include <charconv>
#include <cmath>

namespace maps {
namespace {

// Fixed two decimals without the process locale, which may use a decimal comma.
void appendDegrees(std::string& out, double value, char positive, char negative) {
    char digits[32];
    // Rounding before the sign test makes -0.004 print "0.00°N", not "0.00°S". For example, 2.3522
    // becomes 2.35.
    const double rounded = std::round(std::abs(value) * 100) / 100;
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, rounded, std::chars_format::fixed, 2);
    // If `to_chars` fails, no digits are appended, but the degree sign still is.
    out.append(digits, error == std::errc() ? end : digits);
    out += "°";
    out += value < 0 && rounded != 0 ? negative : positive;
}

} // namespace

std::string placeTitle(std::string_view name, std::string_view region, std::string_view country,
                       std::optional<Coordinate> coordinate) {
    std::string title(name);
    if (!region.empty()) {
        title += ", ";
        title += region;
    }
    title += ", ";
    title += country;
    if (coordinate) {
        title += " (";
        appendDegrees(title, coordinate->latitude, 'N', 'S');
        title += ' ';
        appendDegrees(title, coordinate->longitude, 'E', 'W');
        title += ')';
    }
    return title;
}

} // namespace maps
