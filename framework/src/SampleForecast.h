#pragma once

#include <string_view>

#include "stratocore/WeatherResponse.h"

namespace stratocore::detail {

/// The text of resources/DarkSkySample1.json, built into the library so that nothing is looked up at run
/// time. Generated at build time.
extern const std::string_view sampleForecastJSON;

/// The sample forecast (dates in seconds since 1970). A sample that does not decode is a packaging error
/// and stops the program.
[[nodiscard]] WeatherResponse loadSampleResponse();

} // namespace stratocore::detail
