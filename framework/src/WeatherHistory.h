#pragma once

#include <cstddef>
#include <vector>

#include "foundation/Result.h"
#include "stratocore/WeatherData.h"

namespace stratocore::detail {

/// The history keeps this many entries, newest last; older ones are dropped first.
inline constexpr std::size_t maximumHistoryLength = 200;

/// The stored history, oldest first: whatever of it can be read. Entries that do not decode are skipped,
/// so one bad entry never costs the others; of JSON cut short or followed by garbage the entries before
/// the damage are read, and a value stored as text is read as the same JSON. Each fault is printed.
[[nodiscard]] std::vector<WeatherData> loadWeatherHistory();

/// Replaces the stored history with the newest `maximumHistoryLength` entries of `history`. A failure
/// to encode or to store is printed and returned, and leaves the stored history as it was.
[[nodiscard]] foundation::Result<void> saveWeatherHistory(const std::vector<WeatherData>& history);

/// Reads, appends `entry`, bounds and writes the history as one transaction of the app-group suite, so
/// that appends from threads and from other programs of the group are made one at a time and none is
/// lost. A stored value that is not a whole history is first copied, unchanged, to
/// "previousWeatherData.corrupt-<UTC time>" (printed once, with that key) and its readable entries carry
/// on. Fails as `saveWeatherHistory` does, changing nothing.
[[nodiscard]] foundation::Result<void> appendToWeatherHistory(const WeatherData& entry);

} // namespace stratocore::detail
