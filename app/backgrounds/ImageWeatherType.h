#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vayuna {

/// The weather condition a background belongs to; `all` is the one background for every condition.
/// The condition of the current weather is never `all`.
enum class ImageWeatherType { all, clear, cloudy, rainy, stormy, snowy };

/// The six conditions in their order.
inline constexpr std::array<ImageWeatherType, 6> allImageWeatherTypes{
    ImageWeatherType::all,   ImageWeatherType::clear,  ImageWeatherType::cloudy,
    ImageWeatherType::rainy, ImageWeatherType::stormy, ImageWeatherType::snowy};

/// The condition's raw text: "all", "clear", "cloudy", "rainy", "stormy", "snowy".
std::string_view rawValue(ImageWeatherType type);

/// The condition whose raw text is exactly `text` (case included); none for any other text.
std::optional<ImageWeatherType> imageWeatherType(std::string_view text);

} // namespace vayuna
