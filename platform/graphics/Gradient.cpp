/*
 * Resolves a gradient's colours and optional locations into ordered stops, then samples a colour
 * between the two stops around a location by linear interpolation. colorAt rebuilds the stops on
 * every call.
 */
#include "graphics/Gradient.h"

#include <algorithm>
#include <cmath>

namespace gfx {

std::vector<GradientStop> Gradient::stops() const {
    std::vector<GradientStop> result;
    // Locations count only when there is exactly one per colour; otherwise three colours get 0,
    // 0.5 and 1.
    const bool explicitLocations = locations.size() == colors.size();
    double previous = 0.0;
    for (std::size_t index = 0; index < colors.size(); ++index) {
        double location = colors.size() == 1 ? 0.0 : static_cast<double>(index) / (colors.size() - 1);
        if (explicitLocations) {
            // A NaN repeats the previous location (0 for the first), and the running maximum keeps
            // stops non-decreasing: {0.2, NaN, 0.1} resolves to 0.2, 0.2, 0.2.
            location = std::isnan(locations[index]) ? previous : std::clamp(locations[index], 0.0, 1.0);
        }
        previous = std::max(previous, location);
        result.push_back({previous, colors[index]});
    }
    return result;
}

Color Gradient::colorAt(double location) const {
    const std::vector<GradientStop> resolved = stops();
    if (resolved.empty()) {
        return Color::clear();
    }
    if (location <= resolved.front().location) {
        return resolved.front().color;
    }
    for (std::size_t index = 1; index < resolved.size(); ++index) {
        const GradientStop& lower = resolved[index - 1];
        const GradientStop& upper = resolved[index];
        if (location <= upper.location) {
            const double span = upper.location - lower.location;
            // Coincident stops have zero span, so t is 1 and the upper colour wins; between stops
            // at 0 and 1, location 0.25 gives t = 0.25.
            const double t = span > 0.0 ? (location - lower.location) / span : 1.0;
            const auto mix = [t](double from, double to) { return from + (to - from) * t; };
            return Color::rgb(mix(lower.color.redComponent(), upper.color.redComponent()),
                              mix(lower.color.greenComponent(), upper.color.greenComponent()),
                              mix(lower.color.blueComponent(), upper.color.blueComponent()),
                              mix(lower.color.alphaComponent(), upper.color.alphaComponent()));
        }
    }
    // Locations past the last stop, and a NaN location that fails every comparison, get the last
    // colour.
    return resolved.back().color;
}

} // namespace gfx
