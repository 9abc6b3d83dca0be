/*
 * Stores the chosen city, its coordinates, the recent picks, the launch date and the unit
 * preference in the app-group suite. It also answers "last weather" lookups from the stored
 * history. The city is moved from the standard suite into the shared one the first time it is
 * loaded. Coordinates are stored beside the city text they were saved with and are returned only
 * while that text still matches.
 */
#include "stratocore/DataPersistor.h"

#include <algorithm>
#include <cmath>

#include "AppGroupSuite.h"
#include "WeatherHistory.h"
#include "foundation/Console.h"
#include "foundation/JSONDecoder.h"
#include "foundation/JSONEncoder.h"
#include "foundation/Strings.h"

namespace stratocore {
namespace {

// The key is used in both suites; `loadLastLocation` moves its value from the standard suite to
// the shared one.
constexpr std::string_view cityKey = "cityChosen";
// Beside "cityChosen", which keeps its plain text for programs that know nothing of this key: the city
// text the coordinates were saved with, and the coordinates.
constexpr std::string_view cityCoordinatesKey = "cityChosenCoordinates";
constexpr std::string_view picksKey = "recentPicks";
constexpr std::string_view launchKey = "appLaunched";
constexpr std::string_view unitsKey = "tempScale";

using detail::appGroupSuite;

// The newest entry whose city the given city contains; `contains` matches nothing for an empty needle.
const WeatherData* newestMatch(const std::vector<WeatherData>& history, std::string_view city) {
    // The search runs from the end backwards, so the newest entry wins; `getLastWeatherData` also
    // takes `back()` as the newest. The given city must contain the entry's city, so "Los Angeles,
    // CA" matches an entry stored as "Los Angeles".
    const auto match = std::find_if(history.rbegin(), history.rend(),
                                    [&](const WeatherData& entry) { return foundation::contains(city, entry.city()); });
    return match == history.rend() ? nullptr : &*match;
}

using Place = foundation::PropertyList::Dictionary;

bool namesCity(const Place& place, std::string_view city) {
    const auto found = place.find("city");
    // The stored city must be a string that equals the given text exactly; a missing or non-string
    // value never matches.
    return found != place.end() && found->second.asString() != nullptr && *found->second.asString() == city;
}

// The angle stored under `name` when it is a number of degrees within `limit` of zero.
std::optional<double> degrees(const Place& place, std::string_view name, double limit) {
    const auto found = place.find(name);
    const auto value = found == place.end() ? std::nullopt : found->second.asDouble();
    // A NaN fails `fabs <= limit` as well as an out-of-range value does. For example, latitude 91,
    // a missing key, a non-number, NaN and infinity all give no value.
    if (!value || !(std::fabs(*value) <= limit)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::string> DataPersistor::loadLastLocation() {
    auto& standard = detail::standardSuite();
    // The old value is returned even when the move fails, so the caller always sees the city.
    if (auto older = standard.string(cityKey)) {
        // Removed only once the shared suite holds it, so a failed move never loses the city; a failed
        // removal (printed) leaves it to move again.
        if (appGroupSuite().set(cityKey, *older)) {
            (void)standard.removeObject(cityKey);
        }
        return older;
    }
    return appGroupSuite().string(cityKey);
}

foundation::Result<void> DataPersistor::saveCity(std::string_view city) {
    // Any coordinates are cleared so they cannot go with a city typed without them. If the city
    // write fails, both entries stay as they were.
    if (auto saved = appGroupSuite().set(cityKey, city); !saved) {
        return saved;
    }
    return appGroupSuite().removeObject(cityCoordinatesKey);
}

foundation::Result<void> DataPersistor::saveCity(std::string_view city, Coordinates coordinates) {
    const Place place{
        {"city", city}, {"latitude", coordinates.latitude}, {"longitude", coordinates.longitude}};
    // The coordinates are written first. If the city write then fails, they name a city that is
    // not stored, and `namesCity` makes `loadChosenCityCoordinates` reject them.
    if (auto saved = appGroupSuite().set(cityCoordinatesKey, place); !saved) {
        return saved;
    }
    return appGroupSuite().set(cityKey, city);
}

std::optional<DataPersistor::Coordinates> DataPersistor::loadChosenCityCoordinates() {
    // This may move the city between suites as a side effect.
    const auto city = loadLastLocation();
    const auto place = appGroupSuite().dictionary(cityCoordinatesKey);
    // A city saved without coordinates, or a city left from the standard suite, gives none here.
    if (!city || !place || !namesCity(*place, *city)) {
        return std::nullopt;
    }
    // The bounds are inclusive: ±90 for latitude and ±180 for longitude.
    const auto latitude = degrees(*place, "latitude", 90);
    const auto longitude = degrees(*place, "longitude", 180);
    if (!latitude || !longitude) {
        return std::nullopt;
    }
    return Coordinates{*latitude, *longitude};
}

foundation::Result<void> DataPersistor::removeSavedCity() {
    // If removing the city fails, the coordinates are kept.
    if (auto removed = appGroupSuite().removeObject(cityKey); !removed) {
        return removed;
    }
    return appGroupSuite().removeObject(cityCoordinatesKey);
}

std::vector<std::string> DataPersistor::getRecentPicks() {
    // A missing key or a value of another type reads as no picks.
    return appGroupSuite().stringArray(picksKey).value_or(std::vector<std::string>{});
}

foundation::Result<void> DataPersistor::setRecentPicks(const std::vector<std::string>& picks) {
    return appGroupSuite().set(picksKey, picks);
}

std::optional<foundation::Date> DataPersistor::appLaunchDate() {
    const auto stored = appGroupSuite().data(launchKey);
    if (!stored) {
        return std::nullopt;
    }
    // The date is stored as JSON bytes. Bytes that do not decode are printed and treated as no
    // date.
    auto date = foundation::JSONDecoder{}.decode<foundation::Date>(*stored);
    if (!date) {
        foundation::print(date.error()->localizedDescription());
        return std::nullopt;
    }
    return *date;
}

foundation::Result<void> DataPersistor::setAppLaunchDate(std::optional<foundation::Date> date) {
    const auto text = foundation::JSONEncoder{}.encode(date);
    if (!text) {
        foundation::print(text.error()->localizedDescription());
        return text.error();
    }
    return appGroupSuite().set(launchKey, foundation::Data(text->begin(), text->end()));
}

std::int64_t DataPersistor::preferredUnits() {
    return appGroupSuite().integer(unitsKey);
}

foundation::Result<void> DataPersistor::setPreferredUnits(std::int64_t units) {
    return appGroupSuite().set(unitsKey, units);
}

WeatherData::Units DataPersistor::storedUnits() {
    // Any non-zero stored number reads as imperial, not only the number of one `Units` value.
    return preferredUnits() != 0 ? WeatherData::Units::imperial : WeatherData::Units::metric;
}

// The lookup tries the newest entry matching the city, then the newest entry of any city, then an
// empty "N/A" forecast in the stored units.
WeatherData DataPersistor::getLastWeatherData(const std::optional<std::string>& city) {
    const auto history = detail::loadWeatherHistory();
    if (city) {
        if (const auto* match = newestMatch(history, *city)) {
            return *match;
        }
    }
    if (!history.empty()) {
        return history.back();
    }
    return WeatherData(storedUnits(), "N/A", WeatherResponse{});
}

std::optional<DataPersistor::Coordinates> DataPersistor::loadLastCoordinates(std::string_view city) {
    const auto history = detail::loadWeatherHistory();
    // Only the newest matching entry is used; there is no fallback to other entries.
    if (const auto* match = newestMatch(history, city)) {
        return Coordinates{match->response().latitude, match->response().longitude};
    }
    return std::nullopt;
}

} // namespace stratocore
