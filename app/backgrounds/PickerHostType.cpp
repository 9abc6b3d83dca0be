/*
 * Maps a screen and condition to file names and to one slot of the background sets kept in
 * `AppSettings`.
 */
#include "backgrounds/PickerHostType.h"

#include "shell/AppSettings.h"

namespace vayuna {

std::string PickerHostType::fileName() const {
    // For example, `changeCity(all)` gives "ChangeCity_" followed by `all`'s raw value.
    const std::string_view prefix = screen_ == Screen::mainScreen ? "Mainscreen_" : "ChangeCity_";
    return std::string(prefix) + std::string(rawValue(type_));
}

std::string_view PickerHostType::legacyPictureFileName() const {
    return screen_ == Screen::mainScreen ? "mainScreen.png" : "changeCity.png";
}

Background PickerHostType::backgroundSettings() const {
    return AppSettings::backgrounds(screen_).background(type_);
}

Background PickerHostType::storedBackgroundSettings() const {
    return AppSettings::storedBackgrounds(screen_).background(type_);
}

void PickerHostType::setBackgroundSettings(const Background& background) const {
    updateBackgroundSettings([&](Background& slot) { slot = background; });
}

// Starts from the stored set rather than the shown one, so the first-launch brightness default
// shown on screen is not written back. The edit reaches `set` through the slot reference, and the
// whole set is written once.
void PickerHostType::updateBackgroundSettings(const std::function<void(Background&)>& change) const {
    SavedBackgrounds set = AppSettings::storedBackgrounds(screen_);
    change(set.background(type_));
    AppSettings::setBackgrounds(screen_, set);
}

} // namespace vayuna
