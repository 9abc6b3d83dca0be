#include "shell/SavedCityLocation.h"

#include <cmath>

namespace vayuna {

bool isRealPlace(const stratocore::DataPersistor::Coordinates& place) {
    const bool finite = std::isfinite(place.latitude) && std::isfinite(place.longitude);
    const bool inRange = std::abs(place.latitude) <= 90 && std::abs(place.longitude) <= 180;
    const bool nullIsland = place.latitude == 0 && place.longitude == 0;
    return finite && inRange && !nullIsland;
}

std::optional<stratocore::DataPersistor::Coordinates> savedCityCoordinates(std::string_view city) {
    if (auto place = stratocore::DataPersistor::loadLastCoordinates(city); place && isRealPlace(*place)) {
        return place;
    }
    return std::nullopt;
}

} // namespace vayuna
