#include "stratocore/DataPersistor.h"

#include <algorithm>

#include "AppGroupSuite.h"
#include "WeatherHistory.h"
#include "foundation/Console.h"
#include "foundation/JSONDecoder.h"
#include "foundation/JSONEncoder.h"
#include "foundation/Strings.h"

namespace stratocore {
namespace {

constexpr std::string_view cityKey = "cityChosen";
constexpr std::string_view picksKey = "recentPicks";
constexpr std::string_view launchKey = "appLaunched";
constexpr std::string_view unitsKey = "tempScale";

using detail::appGroupSuite;

// The newest entry whose city the given city contains; `contains` matches nothing for an empty needle.
const WeatherData* newestMatch(const std::vector<WeatherData>& history, std::string_view city) {
    const auto match = std::find_if(history.rbegin(), history.rend(),
                                    [&](const WeatherData& entry) { return foundation::contains(city, entry.city()); });
    return match == history.rend() ? nullptr : &*match;
}

} // namespace

std::optional<std::string> DataPersistor::loadLastLocation() {
    auto& standard = detail::standardSuite();
    if (auto older = standard.string(cityKey)) {
        (void)standard.removeObject(cityKey);
        (void)appGroupSuite().set(cityKey, *older);
        return older;
    }
    return appGroupSuite().string(cityKey);
}

void DataPersistor::saveCity(std::string_view city) {
    (void)appGroupSuite().set(cityKey, city);
}

void DataPersistor::removeSavedCity() {
    (void)appGroupSuite().removeObject(cityKey);
}

std::vector<std::string> DataPersistor::getRecentPicks() {
    return appGroupSuite().stringArray(picksKey).value_or(std::vector<std::string>{});
}

void DataPersistor::setRecentPicks(const std::vector<std::string>& picks) {
    (void)appGroupSuite().set(picksKey, foundation::PropertyList::Array(picks.begin(), picks.end()));
}

std::optional<foundation::Date> DataPersistor::appLaunchDate() {
    const auto stored = appGroupSuite().data(launchKey);
    if (!stored) {
        return std::nullopt;
    }
    auto date = foundation::JSONDecoder{}.decode<foundation::Date>(*stored);
    if (!date) {
        foundation::print(date.error()->localizedDescription());
        return std::nullopt;
    }
    return *date;
}

void DataPersistor::setAppLaunchDate(std::optional<foundation::Date> date) {
    const auto text = foundation::JSONEncoder{}.encode(date);
    if (!text) {
        foundation::print(text.error()->localizedDescription());
        return;
    }
    (void)appGroupSuite().set(launchKey, foundation::Data(text->begin(), text->end()));
}

std::int64_t DataPersistor::preferredUnits() {
    return appGroupSuite().integer(unitsKey);
}

void DataPersistor::setPreferredUnits(std::int64_t units) {
    (void)appGroupSuite().set(unitsKey, units);
}

WeatherData::Units DataPersistor::storedUnits() {
    return preferredUnits() != 0 ? WeatherData::Units::imperial : WeatherData::Units::metric;
}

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
    if (const auto* match = newestMatch(history, city)) {
        return Coordinates{match->response().latitude, match->response().longitude};
    }
    return std::nullopt;
}

} // namespace stratocore
