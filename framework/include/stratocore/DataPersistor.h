#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Date.h"
#include "foundation/Result.h"
#include "stratocore/WeatherData.h"

namespace stratocore {

/// What outlives a run, in the app-group defaults suite shared by the programs of the group: the chosen
/// city (with its coordinates when the picker knew them), the recent picks, the unit preference, the last
/// activation and the weather history.
///
/// Static operations only; all are synchronous and safe from any thread. Reads never fail: unreadable
/// values fall back to defaults (a decoding failure prints one console line). Writes return their outcome:
/// when the suite cannot be written (disk full, storage gone) the store prints the reason and the write
/// returns it, and what was stored before stays as it was. The suite is opened on first use and kept; a
/// suite that cannot be opened is a configuration error and stops the program.
///
///     if (auto city = DataPersistor::loadLastLocation()) {
///         if (auto place = DataPersistor::loadChosenCityCoordinates())
///             manager->requestWeatherFor(place->latitude, place->longitude, *city, InterfaceType::app, done);
///     }
///     if (auto saved = DataPersistor::saveCity("Paris, France", {48.8566, 2.3522}); !saved)
///         showAlert("The city could not be saved", saved.error()->localizedDescription());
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
    /// shared suite first (and then wins). When the shared suite cannot take it, the older copy is kept
    /// where it is (the store prints why) and is moved by a later call; the city is returned either way.
    [[nodiscard]] static std::optional<std::string> loadLastLocation();

    /// Saves the chosen city without coordinates: any coordinates saved with an earlier city are forgotten.
    /// Fails when either write fails.
    [[nodiscard]] static foundation::Result<void> saveCity(std::string_view city);
    /// Saves the chosen city with the coordinates it was picked at, so a refresh asks for that very place.
    /// The coordinates are written first: when the city itself then fails, they belong to no saved city
    /// and are never used.
    [[nodiscard]] static foundation::Result<void> saveCity(std::string_view city, Coordinates coordinates);
    /// The coordinates saved with the chosen city, only while the saved city (as `loadLastLocation()` reads
    /// it, older copy moved first) is still the text they were saved with: a program that writes only
    /// "cityChosen" makes them stale. None when missing, stale or damaged.
    [[nodiscard]] static std::optional<Coordinates> loadChosenCityCoordinates();
    /// Forgets the chosen city and its coordinates.
    [[nodiscard]] static foundation::Result<void> removeSavedCity();

    /// Empty when missing or when any element is not text.
    ///
    ///     auto picks = DataPersistor::getRecentPicks();
    ///     picks.insert(picks.begin(), "Rome");
    ///     (void)DataPersistor::setRecentPicks(picks); // a lost pick costs nothing; the store prints it
    [[nodiscard]] static std::vector<std::string> getRecentPicks();
    [[nodiscard]] static foundation::Result<void> setRecentPicks(const std::vector<std::string>& picks);

    /// The last activation time; none when unset or unreadable (which prints the reason).
    ///
    ///     (void)DataPersistor::setAppLaunchDate(foundation::Date::now());
    [[nodiscard]] static std::optional<foundation::Date> appLaunchDate();
    /// Fails, after printing why, when the date cannot be encoded or stored.
    [[nodiscard]] static foundation::Result<void> setAppLaunchDate(std::optional<foundation::Date> date);

    /// "tempScale" as stored: 0 metric, any other value imperial.
    [[nodiscard]] static std::int64_t preferredUnits();
    [[nodiscard]] static foundation::Result<void> setPreferredUnits(std::int64_t units);
    /// `preferredUnits()` read as units.
    [[nodiscard]] static WeatherData::Units storedUnits();

    /// The newest history entry whose city is contained in `city` (case-sensitive; an empty entry city
    /// matches nothing); else the newest entry; else a placeholder for "N/A" in the stored units.
    [[nodiscard]] static WeatherData getLastWeatherData(const std::optional<std::string>& city);

    /// The coordinates of the newest entry matching `city` as above; none when no entry matches.
    [[nodiscard]] static std::optional<Coordinates> loadLastCoordinates(std::string_view city);
};

} // namespace stratocore
