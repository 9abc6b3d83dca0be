#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Date.h"
#include "stratocore/WeatherData.h"

namespace stratocore {

/// What outlives a run, in the app-group defaults suite shared by the programs of the group: the chosen
/// city, the recent picks, the unit preference, the last activation and the weather history.
///
/// Static operations only; all are synchronous and safe from any thread, and none fails: unreadable
/// values fall back to defaults (a decoding failure prints one console line). The suite is opened on
/// first use and kept; a suite that cannot be opened is a configuration error and stops the program.
///
///     if (auto city = DataPersistor::loadLastLocation()) {
///         if (auto place = DataPersistor::loadLastCoordinates(*city))
///             manager->requestWeatherFor(place->latitude, place->longitude, *city, InterfaceType::app, done);
///     }
class DataPersistor {
public:
    DataPersistor() = delete;

    struct Coordinates {
        double latitude = 0;
        double longitude = 0;
        friend bool operator==(const Coordinates&, const Coordinates&) = default;
    };

    /// The identifier of the app-group suite this library keeps its state in (a build setting).
    [[nodiscard]] static std::string_view appGroupIdentifier();

    /// The chosen city. A "cityChosen" left in the standard suite by an older release is moved into the
    /// shared suite first (and then wins).
    [[nodiscard]] static std::optional<std::string> loadLastLocation();
    ///     DataPersistor::saveCity("Paris, France");
    static void saveCity(std::string_view city);
    static void removeSavedCity();

    /// Empty when missing or when any element is not text.
    ///
    ///     auto picks = DataPersistor::getRecentPicks();
    ///     picks.insert(picks.begin(), "Rome");
    ///     DataPersistor::setRecentPicks(picks);
    [[nodiscard]] static std::vector<std::string> getRecentPicks();
    static void setRecentPicks(const std::vector<std::string>& picks);

    /// The last activation time; none when unset or unreadable (which prints the reason).
    ///
    ///     DataPersistor::setAppLaunchDate(foundation::Date::now());
    [[nodiscard]] static std::optional<foundation::Date> appLaunchDate();
    static void setAppLaunchDate(std::optional<foundation::Date> date);

    /// "tempScale" as stored: 0 metric, any other value imperial.
    [[nodiscard]] static std::int64_t preferredUnits();
    static void setPreferredUnits(std::int64_t units);
    /// `preferredUnits()` read as units.
    [[nodiscard]] static WeatherData::Units storedUnits();

    /// The newest history entry whose city is contained in `city` (case-sensitive; an empty entry city
    /// matches nothing); else the newest entry; else a placeholder for "N/A" in the stored units.
    [[nodiscard]] static WeatherData getLastWeatherData(const std::optional<std::string>& city);

    /// The coordinates of the newest entry matching `city` as above; none when no entry matches.
    [[nodiscard]] static std::optional<Coordinates> loadLastCoordinates(std::string_view city);
};

} // namespace stratocore
