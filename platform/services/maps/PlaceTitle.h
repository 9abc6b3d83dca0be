#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/maps/Coordinate.h"

namespace maps {

/// A place's title: "Name, Region, Country", or "Name, Country" when `region` is empty. With a
/// `coordinate` (for places that would otherwise share a title) it ends in " (48.11°N 15.31°E)",
/// rounded to two decimals.
std::string placeTitle(std::string_view name, std::string_view region, std::string_view country,
                       std::optional<Coordinate> coordinate = std::nullopt);

} // namespace maps
