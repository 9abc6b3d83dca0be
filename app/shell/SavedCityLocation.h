#pragma once

#include <optional>
#include <string_view>

#include "stratocore/DataPersistor.h"

namespace vayuna {

/// Where the saved city lies, from the first source that knows it: the coordinates stored with the
/// chosen city, then the newest history entry that matches it, then the place the gazetteer resolves the
/// text to. Each answer is taken only when it is a real place (valid and not exactly 0, 0), so neither
/// another city's coordinates nor the placeholder's stand for it. None when no source knows the city:
/// the caller asks the device's location instead. Reads only; the saved city and the recent picks stay.
std::optional<stratocore::DataPersistor::Coordinates> savedCityCoordinates(std::string_view city);

/// Whether `place` is a point on the globe other than the null island the placeholder stands on.
bool isRealPlace(const stratocore::DataPersistor::Coordinates& place);

} // namespace vayuna
