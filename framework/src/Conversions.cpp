#include "Conversions.h"

#include <array>
#include <cmath>
#include <limits>

#include "foundation/Strings.h"

namespace stratocore::detail {
namespace {

using Units = WeatherData::Units;

int truncatedOrZero(double value) {
    // Anything that does not fit an int (NaN and infinities included) shows as 0 rather than being UB.
    if (!(value > static_cast<double>(std::numeric_limits<int>::min()) - 1.0 &&
          value < static_cast<double>(std::numeric_limits<int>::max()) + 1.0)) {
        return 0;
    }
    return static_cast<int>(value);
}

constexpr std::array<std::string_view, 16> arrows{"↑", "↗", "↗", "↗", "→", "↘", "↘", "↘",
                                                  "↓", "↙", "↙", "↙", "←", "↖", "↖", "↖"};

} // namespace

int convertTemperature(double fahrenheit, Units units) {
    return truncatedOrZero(units == Units::imperial ? fahrenheit : (fahrenheit - 32.0) * 0.5556);
}

int convertWindSpeed(double milesPerHour, Units units) {
    return truncatedOrZero(units == Units::imperial ? milesPerHour : milesPerHour * 1.6);
}

int percent(double fraction) {
    return truncatedOrZero(fraction * 100.0 + 1e-9);
}

std::string windArrow(double bearing) {
    if (!std::isfinite(bearing)) {
        return std::string(arrows[0]);
    }
    // Above −33.75° the index formula stays non-negative and is used as it is; lower bearings are first
    // wrapped onto the compass so that they too point the way they mean.
    if (bearing <= -33.75) {
        bearing = std::fmod(bearing, 360.0);
        if (bearing < 0) {
            bearing += 360.0;
        }
    }
    const double index = std::trunc((bearing + 11.25) / 22.5);
    return std::string(arrows[static_cast<std::size_t>(std::fmod(index, 16.0))]);
}

std::string windString(int speed, std::string_view arrow, Units units) {
    std::string text = std::to_string(speed);
    text += units == Units::metric ? " km/h " : " mph ";
    text += arrow;
    return text;
}

std::string legacyIconName(std::string_view name) {
    using foundation::contains;
    if (name == "cloud.sun") return "cloudy2";
    if (name == "cloud.moon") return "cloudy2night";
    if (foundation::hasPrefix(name, "sun")) return "clear";
    if (foundation::hasPrefix(name, "moon")) return "clearnight";
    // Storms before rain, so "cloud.bolt.rain" picks the stormy background.
    if (contains(name, "bolt")) return "tstorm1";
    if (contains(name, "rain")) return "shower3";
    if (contains(name, "snow")) return "snow";
    if (contains(name, "sleet")) return "sleet";
    if (contains(name, "wind")) return "wind";
    if (contains(name, "fog")) return "fog";
    if (contains(name, "cloud")) return "overcast";
    return "clear";
}

std::string temperatureText(const std::optional<double>& fahrenheit, Units units, std::string_view fallback) {
    return fahrenheit ? std::to_string(convertTemperature(*fahrenheit, units)) : std::string(fallback);
}

std::string rowWindText(const std::optional<double>& speed, const std::optional<double>& bearing, Units units) {
    if (!speed) {
        return "";
    }
    return windString(convertWindSpeed(*speed, units), bearing ? windArrow(*bearing) : std::string(), units);
}

} // namespace stratocore::detail
