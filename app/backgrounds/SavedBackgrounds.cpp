/*
 * Keeps one screen's six per-weather background slots and an optional single-background flag, and
 * maps each ImageWeatherType to its field so callers can read, replace or scan slots by type. From
 * these fields it derives the flag in effect and a display copy with default brightness. It reads
 * and writes the set through keyed coding under fixed key names. Sets decoded from older data may
 * lack the flag, and then the all-conditions slot's photo decides.
 */
#include "backgrounds/SavedBackgrounds.h"

#include <algorithm>

namespace vayuna {

// Setting the flag to false rather than leaving it empty keeps a fresh set from falling back to
// the all-conditions slot's photo.
SavedBackgrounds SavedBackgrounds::defaultSet() {
    SavedBackgrounds set;
    set.singleBackground_preMigration = false;
    return set;
}

// Covers all six enumerators; the return after the switch catches only a value outside them, such
// as one cast from an integer.
const Background& SavedBackgrounds::background(ImageWeatherType type) const {
    switch (type) {
    case ImageWeatherType::all:
        return allWeather;
    case ImageWeatherType::clear:
        return clearWeather;
    case ImageWeatherType::cloudy:
        return cloudyWeather;
    case ImageWeatherType::rainy:
        return rainyWeather;
    case ImageWeatherType::stormy:
        return stormyWeather;
    case ImageWeatherType::snowy:
        return snowyWeather;
    }
    return allWeather;
}

Background& SavedBackgrounds::background(ImageWeatherType type) {
    // Casting away const is valid because `*this` is non-const here, so the referenced member
    // really is mutable.
    return const_cast<Background&>(std::as_const(*this).background(type));
}

void SavedBackgrounds::setBackground(const Background& slot, ImageWeatherType type) {
    background(type) = slot;
}

bool SavedBackgrounds::hasAnyCustomBackground() const {
    return std::ranges::any_of(allImageWeatherTypes,
                               [this](ImageWeatherType type) { return background(type).customBackground; });
}

bool SavedBackgrounds::singleBackgroundInEffect() const {
    // An explicit false wins even when the all-conditions slot has a photo; with the flag absent
    // and that slot custom, the result is true.
    return singleBackground_preMigration.value_or(allWeather.customBackground);
}

SavedBackgrounds SavedBackgrounds::withDefaultBrightness() const {
    // Only brightness differs from `*this`, so comparing the two with == reveals exactly that
    // change.
    SavedBackgrounds shown = *this;
    for (const ImageWeatherType type : allImageWeatherTypes) {
        shown.background(type).brightnessSetting = Background::defaultBrightnessValue;
    }
    return shown;
}

// Key names must match those in decode one for one, or a saved set would not read back.
void SavedBackgrounds::encode(foundation::KeyedEncoder& e) const {
    e("allWeather", allWeather);
    e("clearWeather", clearWeather);
    e("cloudyWeather", cloudyWeather);
    e("rainyWeather", rainyWeather);
    e("stormyWeather", stormyWeather);
    e("snowyWeather", snowyWeather);
    e("singleBackground_preMigration", singleBackground_preMigration);
}

SavedBackgrounds SavedBackgrounds::decode(foundation::KeyedDecoder& d) {
    SavedBackgrounds set;
    set.allWeather = d.required<Background>("allWeather");
    set.clearWeather = d.required<Background>("clearWeather");
    set.cloudyWeather = d.required<Background>("cloudyWeather");
    set.rainyWeather = d.required<Background>("rainyWeather");
    set.stormyWeather = d.required<Background>("stormyWeather");
    set.snowyWeather = d.required<Background>("snowyWeather");
    // Unlike the six slots, which are read as required, a missing flag key gives nullopt and the
    // all-conditions slot then decides.
    set.singleBackground_preMigration = d.optional<bool>("singleBackground_preMigration");
    return set;
}

} // namespace vayuna
