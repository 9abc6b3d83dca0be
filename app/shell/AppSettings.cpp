/*
 * Typed accessors over the standard user defaults: launch counts, review and promotion dates, and
 * each screen's background set stored as JSON data. Loading a set first migrates the older boolean
 * key once: it removes that key, builds a default set whose all-conditions slot is custom only if
 * a legacy picture file exists, and saves it under the new key. Reads fall back to defaults for
 * missing or undecodable values; setters given nullopt store nothing. While the running version
 * has fewer than two launches, backgrounds returns the set with default brightness and does not
 * store it.
 */
#include "shell/AppSettings.h"

#include <filesystem>

#include "foundation/Bundle.h"
#include "foundation/Console.h"
#include "foundation/FileLocations.h"
#include "foundation/JSONDecoder.h"
#include "foundation/JSONEncoder.h"
#include "foundation/UserDefaults.h"

namespace vayuna {

namespace {

using Screen = PickerHostType::Screen;

std::shared_ptr<foundation::UserDefaults> defaults() {
    return foundation::UserDefaults::standard();
}

// Any screen other than the main one maps to the change-city key.
std::string_view backgroundsKey(Screen screen) {
    return screen == Screen::mainScreen ? AppSettings::mainscreenBackgroundsKey
                                        : AppSettings::changecityBackgroundsKey;
}

std::string_view legacyKey(Screen screen) {
    return screen == Screen::mainScreen ? AppSettings::mainscreenCustomImageKey
                                        : AppSettings::changecityCustomImageKey;
}

bool legacyPictureExists(Screen screen) {
    const auto slot = screen == Screen::mainScreen ? PickerHostType::mainScreen(ImageWeatherType::all)
                                                   : PickerHostType::changeCity(ImageWeatherType::all);
    // The picture store may already have moved the older picture to the all-conditions slot's file.
    const auto documents = foundation::FileLocations::documentsDirectory();
    // The error_code overloads report a failing check as false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(documents / slot.legacyPictureFileName(), error) ||
           std::filesystem::is_regular_file(documents / (slot.fileName() + ".png"), error);
}

std::optional<foundation::Date> storedDate(std::string_view key) {
    const auto value = defaults()->object(key);
    // A stored value that is not a date gives nullopt.
    return value ? value->asDate() : std::nullopt;
}

std::int64_t storedInteger(std::string_view key) {
    const auto value = defaults()->object(key);
    // Missing or non-integer values both read as 0.
    return value ? value->asInteger().value_or(0) : 0;
}

// Passing nullopt leaves the stored value as it was, so these setters cannot clear a key.
void storeIfPresent(std::string_view key, const std::optional<foundation::PropertyList>& value) {
    if (value) {
        (void)defaults()->set(key, *value);
    }
}

} // namespace

std::string appVersionString() {
    // Falls back to "1" when the bundle has no short version string; both version keys are built
    // from this.
    return foundation::Bundle::main()->shortVersionString().value_or("1");
}

std::string AppSettings::launchCountForVersionKey() {
    // E.g. version 2.3 gives "appLaunchCount-2.3", while the review key has no dash:
    // "alreadySubmittedReview2.3".
    return "appLaunchCount-" + appVersionString();
}

std::string AppSettings::alreadySubmittedReviewKey() {
    return "alreadySubmittedReview" + appVersionString();
}

std::int64_t AppSettings::appLaunchCount() {
    return storedInteger(appLaunchCountKey);
}

foundation::Date AppSettings::firstAppLaunch() {
    // With nothing stored, each call returns a fresh current time.
    return storedDate(firstAppLaunchKey).value_or(foundation::Date::now());
}

std::optional<foundation::Date> AppSettings::lastReviewDate() {
    return storedDate(lastReviewDateKey);
}

void AppSettings::setLastReviewDate(std::optional<foundation::Date> date) {
    storeIfPresent(lastReviewDateKey, date);
}

std::optional<foundation::Date> AppSettings::crossPromotionDate() {
    return storedDate(crossPromotionDateKey);
}

void AppSettings::setCrossPromotionDate(std::optional<foundation::Date> date) {
    storeIfPresent(crossPromotionDateKey, date);
}

std::int64_t AppSettings::launchCountForVersion() {
    return storedInteger(launchCountForVersionKey());
}

void AppSettings::setLaunchCountForVersion(std::optional<std::int64_t> count) {
    storeIfPresent(launchCountForVersionKey(), count);
}

bool AppSettings::alreadySubmittedReview() {
    const auto value = defaults()->object(alreadySubmittedReviewKey());
    // A stored value that is not a bool reads as false.
    return value && value->asBool().value_or(false);
}

SavedBackgrounds AppSettings::mainscreenBackgrounds() {
    return backgrounds(Screen::mainScreen);
}

void AppSettings::setMainscreenBackgrounds(const std::optional<SavedBackgrounds>& set) {
    setBackgrounds(Screen::mainScreen, set);
}

SavedBackgrounds AppSettings::changecityBackgrounds() {
    return backgrounds(Screen::changeCity);
}

void AppSettings::setChangecityBackgrounds(const std::optional<SavedBackgrounds>& set) {
    setBackgrounds(Screen::changeCity, set);
}

SavedBackgrounds AppSettings::backgrounds(Screen screen) {
    SavedBackgrounds set = loadSavedBackgrounds(screen);
    // E.g. during a version's first launch the count is 1, so the screens get default brightness
    // while the stored set keeps its own.
    return launchCountForVersion() < 2 ? set.withDefaultBrightness() : set;
}

SavedBackgrounds AppSettings::storedBackgrounds(Screen screen) {
    // The stored set as is, without the first-launch brightness override.
    return loadSavedBackgrounds(screen);
}

void AppSettings::setBackgrounds(Screen screen, const std::optional<SavedBackgrounds>& set) {
    saveSavedBackgrounds(set, backgroundsKey(screen));
}

SavedBackgrounds AppSettings::migrationSet(Screen screen, bool wasCustom) {
    SavedBackgrounds set = SavedBackgrounds::defaultSet();
    // The slot is custom only if the old flag was true and a legacy picture file still exists.
    set.allWeather.customBackground = wasCustom && legacyPictureExists(screen);
    if (screen == Screen::mainScreen) {
        // Only the main screen drops the flag, so its effective flag follows the all-conditions
        // slot; the change-city set keeps false.
        set.singleBackground_preMigration.reset();
    }
    return set;
}

std::optional<SavedBackgrounds> AppSettings::migrateLegacyBackgrounds(Screen screen) {
    const auto old = defaults()->object(legacyKey(screen));
    const std::optional<bool> wasCustom = old ? old->asBool() : std::nullopt;
    // A missing or non-bool legacy value means no migration, and that value is left in place.
    if (!wasCustom) {
        return std::nullopt;
    }
    (void)defaults()->removeObject(legacyKey(screen));
    SavedBackgrounds set = migrationSet(screen, *wasCustom);
    saveSavedBackgrounds(set, backgroundsKey(screen));
    return set;
}

SavedBackgrounds AppSettings::loadSavedBackgrounds(Screen screen) {
    if (auto migrated = migrateLegacyBackgrounds(screen)) {
        return *migrated;
    }
    const auto data = defaults()->object(backgroundsKey(screen));
    // A stored value that is not data is skipped, as is a missing one.
    if (const foundation::Data* bytes = data ? data->asData() : nullptr) {
        auto decoded = foundation::JSONDecoder{}.decode<SavedBackgrounds>(*bytes);
        if (decoded) {
            return *decoded;
        }
        // Decode failures are printed only for the main screen; both screens then fall back to the
        // default set.
        if (screen == Screen::mainScreen) {
            foundation::print(decoded.error()->localizedDescription());
        }
    }
    return SavedBackgrounds::defaultSet();
}

void AppSettings::saveSavedBackgrounds(const std::optional<SavedBackgrounds>& set, std::string_view key) {
    if (!set) {
        return;
    }
    // If encoding fails, nothing is stored and the earlier value stays.
    const auto text = foundation::JSONEncoder{}.encode(*set);
    if (text) {
        (void)defaults()->set(key, foundation::Data(text->begin(), text->end()));
    }
}

} // namespace vayuna
