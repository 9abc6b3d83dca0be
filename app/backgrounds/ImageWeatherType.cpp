/*
 * Maps each weather condition to its raw text and back, by exact comparison.
 */
#include "backgrounds/ImageWeatherType.h"

namespace vayuna {

std::string_view rawValue(ImageWeatherType type) {
    switch (type) {
    case ImageWeatherType::all:
        return "all";
    case ImageWeatherType::clear:
        return "clear";
    case ImageWeatherType::cloudy:
        return "cloudy";
    case ImageWeatherType::rainy:
        return "rainy";
    case ImageWeatherType::stormy:
        return "stormy";
    case ImageWeatherType::snowy:
        return "snowy";
    }
    // Reached only for a value outside the enumerators, which is then treated as "all".
    return "all";
}

std::optional<ImageWeatherType> imageWeatherType(std::string_view text) {
    // Linear search in the array's order; the first exact match wins, so "Clear" or " clear" gives
    // none.
    for (const ImageWeatherType type : allImageWeatherTypes) {
        if (rawValue(type) == text) {
            return type;
        }
    }
    return std::nullopt;
}

} // namespace vayuna
