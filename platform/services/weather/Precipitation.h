#pragma once

#include <string>

namespace weather {

/// The kind of precipitation falling, or none.
enum class Precipitation { none, hail, mixed, rain, sleet, snow };

/// The text the screens show, in lower case ("rain", "snow"; `mixed` is "wintry mix"); the screens
/// capitalise it themselves.
std::string description(Precipitation precipitation);

} // namespace weather
