#pragma once

#include <optional>

#include "backgrounds/Background.h"
#include "backgrounds/ImageWeatherType.h"

namespace vayuna {

/// One screen's six background slots and its single-background flag: the main screen's set (shared by
/// the three pages) or the city-search screen's (of which only the all-conditions slot is used).
///
/// Stored as a JSON object with the six slots under "allWeather" ... "snowyWeather" (each required),
/// then "singleBackground_preMigration", written only when the flag is present.
struct SavedBackgrounds {
    Background allWeather;
    Background clearWeather;
    Background cloudyWeather;
    Background rainyWeather;
    Background stormyWeather;
    Background snowyWeather;
    /// Written by the dashboard's switch; absent in sets migrated from a single picture.
    std::optional<bool> singleBackground_preMigration;

    /// Six default slots, the flag present and false.
    static SavedBackgrounds defaultSet();

    const Background& background(ImageWeatherType type) const;
    Background& background(ImageWeatherType type);
    /// Replaces the slot of `type`.
    void setBackground(const Background& background, ImageWeatherType type);

    /// Whether any of the six slots has a picked photo.
    bool hasAnyCustomBackground() const;
    /// The single-background flag in effect: the stored flag, else whether the all-conditions slot has a
    /// photo. While on, the main screen shows the all-conditions slot whatever the weather.
    bool singleBackgroundInEffect() const;

    /// The same set with every slot's brightness at the default: what the screens show during the first
    /// launch of a version. Never stored.
    SavedBackgrounds withDefaultBrightness() const;

    bool operator==(const SavedBackgrounds&) const = default;

    void encode(foundation::KeyedEncoder& e) const;
    static SavedBackgrounds decode(foundation::KeyedDecoder& d);
};

} // namespace vayuna
