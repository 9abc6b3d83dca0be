#pragma once

#include <cstddef>
#include <vector>

#include "foundation/Result.h"
#include "stratocore/WeatherData.h"

namespace stratocore::detail {

/// The history keeps this many entries, newest last; older ones are dropped first.
inline constexpr std::size_t maximumHistoryLength = 200;

/// The stored history, oldest first. Entries that do not decode are printed and skipped, so one bad
/// entry never costs the others; text that is not a JSON list reads as empty (and is printed).
[[nodiscard]] std::vector<WeatherData> loadWeatherHistory();

/// Stores the newest `maximumHistoryLength` entries of `history`. A failure to encode or to store is
/// printed and returned, and leaves the stored history as it was.
[[nodiscard]] foundation::Result<void> saveWeatherHistory(const std::vector<WeatherData>& history);

/// Loads, appends `entry` and saves, as one step: appends from several threads are made one at a time
/// so that none is lost. Fails as `saveWeatherHistory` does.
[[nodiscard]] foundation::Result<void> appendToWeatherHistory(WeatherData entry);

} // namespace stratocore::detail
