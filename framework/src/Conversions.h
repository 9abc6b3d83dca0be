#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "stratocore/WeatherData.h"

namespace stratocore::detail {

/// Whole degrees from °F, truncated toward zero; metric uses (F − 32) × 0.5556. A non-finite or
/// out-of-range result gives 0.
[[nodiscard]] int convertTemperature(double fahrenheit, WeatherData::Units units);

/// Whole speed from miles per hour, truncated toward zero; metric is × 1.6. Fallback 0 as above.
[[nodiscard]] int convertWindSpeed(double milesPerHour, WeatherData::Units units);

/// A fraction 0…1 as whole percent. The 1e-9 keeps 0.57 at 57: the product 56.999… must not lose a point.
[[nodiscard]] int percent(double fraction);

/// One of the eight arrows for a bearing in degrees; any finite bearing maps, a non-finite one is "↑".
[[nodiscard]] std::string windArrow(double bearing);

/// "16 km/h →"; an empty arrow leaves the space after the unit.
[[nodiscard]] std::string windString(int speed, std::string_view arrow, WeatherData::Units units);

/// The product's own condition image name for a system-symbol name.
[[nodiscard]] std::string legacyIconName(std::string_view symbolName);

/// The decimal text of a converted optional value, or `fallback` when it is absent.
[[nodiscard]] std::string temperatureText(const std::optional<double>& fahrenheit, WeatherData::Units units,
                                          std::string_view fallback);

/// The wind text of a row: "" without a speed, no arrow without a bearing.
[[nodiscard]] std::string rowWindText(const std::optional<double>& speed, const std::optional<double>& bearing,
                                      WeatherData::Units units);

} // namespace stratocore::detail
