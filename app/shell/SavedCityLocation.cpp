/*
 * Finds a saved city's coordinates by trying stored sources, then the gazetteer, in order, and
 * passing on only points that are valid and not exactly 0, 0.
 */
#include "shell/SavedCityLocation.h"

#include "services/maps/Gazetteer.h"

namespace vayuna {

namespace {

using Coordinates = stratocore::DataPersistor::Coordinates;

std::optional<Coordinates> real(std::optional<Coordinates> place) {
    // Keeps a place only when it is present and real; every other case becomes nullopt.
    return place && isRealPlace(*place) ? place : std::nullopt;
}

std::optional<Coordinates> gazetteerPlace(std::string_view city) {
    const auto gazetteer = maps::Gazetteer::shared();
    // With no shared gazetteer, or a city it cannot resolve, this source gives nothing.
    if (!gazetteer) {
        return std::nullopt;
    }
    const auto place = (*gazetteer)->resolve(city);
    if (!place) {
        return std::nullopt;
    }
    return Coordinates{place->coordinate.latitude, place->coordinate.longitude};
}

} // namespace

bool isRealPlace(const Coordinates& place) {
    const bool valid = maps::Coordinate{place.latitude, place.longitude}.isValid();
    // Only the exact point 0, 0 is rejected; a point on just one zero line, such as 0, 10, still
    // counts as real.
    return valid && !(place.latitude == 0 && place.longitude == 0);
}

std::optional<Coordinates> savedCityCoordinates(std::string_view city) {
    if (auto stored = real(stratocore::DataPersistor::loadChosenCityCoordinates())) {
        return stored;
    }
    if (auto fetched = real(stratocore::DataPersistor::loadLastCoordinates(city))) {
        return fetched;
    }
    return real(gazetteerPlace(city));
}

} // namespace vayuna
