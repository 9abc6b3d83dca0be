/*
 * Tests how AppSettings reads and writes launch counters, review and promotion dates and
 * per-screen background sets in UserDefaults. Each test runs on its own temporary storage root
 * with a bundle version it sets. Plain reads never store their fallback: an absent key, or a value
 * of the wrong property-list kind, yields a fallback and leaves the stored value in place.
 * Per-version keys are built from the bundle's short version string. Background sets are stored as
 * JSON in Data, and an undecodable set reads as the default set. Also covered are the one-time
 * migration of an older per-screen Boolean and the default brightness shown on a version's first
 * launch.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "dispatch/TestDriver.h"
#include "foundation/Bundle.h"
#include "foundation/FileLocations.h"
#include "foundation/JSONEncoder.h"
#include "foundation/UserDefaults.h"

#include "backgrounds/PickerHostType.h"
#include "shell/AppSettings.h"
#include "support/TestEnvironment.h"

namespace {

using foundation::PropertyList;
using vayuna::AppSettings;
using vayuna::ImageWeatherType;
using vayuna::PickerHostType;
using vayuna::SavedBackgrounds;
using Screen = PickerHostType::Screen;

// Each test runs on a device of its own: empty settings, empty documents folder, version "2.0".
class AppSettingsTest : public ::testing::Test {
protected:
    // Pointing file locations at the test's own temporary directory means each test starts with an
    // empty documents folder and nothing stored.
    AppSettingsTest() {
        foundation::FileLocations::setStorageRoot(device_.path());
        foundation::Bundle::main()->setInfoDictionary({{"CFBundleShortVersionString", "2.0"}});
    }
    // Restores the real info dictionary and the default storage root, so later suites do not
    // inherit this test's version or folder.
    ~AppSettingsTest() override {
        foundation::Bundle::main()->setInfoDictionary(originalInfo_);
        foundation::FileLocations::setStorageRoot(std::nullopt);
    }

    static std::shared_ptr<foundation::UserDefaults> defaults() {
        return foundation::UserDefaults::standard();
    }
    // A failed ASSERT_TRUE here returns from this helper only; the calling test carries on with
    // the failure recorded.
    static void store(std::string_view key, const PropertyList& value) {
        ASSERT_TRUE(defaults()->set(key, value));
    }
    static void storeSet(std::string_view key, const SavedBackgrounds& set) {
        // Background sets are stored as the bytes of their JSON text, as Data. A failed encode
        // stops the helper before anything is stored.
        const auto text = foundation::JSONEncoder{}.encode(set);
        ASSERT_TRUE(text);
        store(key, foundation::Data(text->begin(), text->end()));
    }
    // The text is not an image; the migration cases depend only on a file by that name being
    // present.
    static void putLegacyPicture(std::string_view name) {
        std::ofstream(foundation::FileLocations::documentsDirectory() / name) << "older picture";
    }

    testing_support::TemporaryDirectory device_;
    // Member initialisers run before the constructor body, so this captures the real info
    // dictionary before the test's version replaces it.
    foundation::PropertyList::Dictionary originalInfo_ = foundation::Bundle::main()->infoDictionary();
};

TEST_F(AppSettingsTest, AFreshInstallationReadsTheFallbacksAndStoresNothing) {
    dispatch::TestDriver driver;
    EXPECT_EQ(AppSettings::appLaunchCount(), 0);
    EXPECT_EQ(AppSettings::launchCountForVersion(), 0);
    EXPECT_FALSE(AppSettings::alreadySubmittedReview());
    EXPECT_EQ(AppSettings::lastReviewDate(), std::nullopt);
    EXPECT_EQ(AppSettings::crossPromotionDate(), std::nullopt);
    // An absent first-launch date reads as the current time. After the driver advances 5, the next
    // read gives the new time, so the fallback is recomputed on each read and never stored.
    EXPECT_EQ(AppSettings::firstAppLaunch(), foundation::Date::now());
    driver.advance(5);
    EXPECT_EQ(AppSettings::firstAppLaunch(), foundation::Date::now()) << "a new date on each read";
    EXPECT_EQ(AppSettings::mainscreenBackgrounds(), SavedBackgrounds::defaultSet());
    EXPECT_EQ(AppSettings::changecityBackgrounds(), SavedBackgrounds::defaultSet());

    // None of the reads above stored its fallback under any of these keys, the per-version counter
    // key included.
    for (const std::string& key :
         {std::string(AppSettings::firstAppLaunchKey), std::string(AppSettings::mainscreenBackgroundsKey),
          std::string(AppSettings::changecityBackgroundsKey), AppSettings::launchCountForVersionKey()}) {
        EXPECT_EQ(defaults()->object(key), std::nullopt) << key;
    }
}

TEST_F(AppSettingsTest, AValueOfAnotherKindReadsAsTheFallbackAndStaysStored) {
    const foundation::Date date(800'000'000);
    struct Case {
        std::string key;
        PropertyList stored;
    };
    // Each case puts a value of the wrong kind under one key. Every getter must still give its
    // fallback, whichever key was spoiled.
    const Case cases[] = {
        {"appLaunchCount", true}, // a Boolean is not a number
        {"appLaunchCount", 4.0},  // nor is a double a counter
        {"appLaunchCount", "4"},
        {AppSettings::launchCountForVersionKey(), false},
        {"lastReviewDate", 800'000'000},
        {"DateForCuplornAd", "2026-01-01"},
        {"firstAppLaunch", 12},
        {AppSettings::alreadySubmittedReviewKey(), 1}, // an integer 1 is not true
        {"mainscreenBackgrounds", "{}"},
        {"changecityBackgrounds", PropertyList::Dictionary{}},
    };
    dispatch::TestDriver driver;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        store(c.key, c.stored);
        EXPECT_EQ(AppSettings::appLaunchCount(), 0);
        EXPECT_EQ(AppSettings::launchCountForVersion(), 0);
        EXPECT_EQ(AppSettings::lastReviewDate(), std::nullopt);
        EXPECT_EQ(AppSettings::crossPromotionDate(), std::nullopt);
        EXPECT_EQ(AppSettings::firstAppLaunch(), foundation::Date::now());
        EXPECT_FALSE(AppSettings::alreadySubmittedReview());
        EXPECT_EQ(AppSettings::mainscreenBackgrounds(), SavedBackgrounds::defaultSet());
        EXPECT_EQ(AppSettings::changecityBackgrounds(), SavedBackgrounds::defaultSet());
        // The wrong-kind value is left in place; removing it lets the next case start from empty.
        EXPECT_EQ(defaults()->object(c.key), c.stored);
        ASSERT_TRUE(defaults()->removeObject(c.key));
    }

    // A Date and an integer, both of the right kind, are read back as stored.
    store("lastReviewDate", date);
    store("appLaunchCount", 3);
    EXPECT_EQ(AppSettings::lastReviewDate(), date);
    EXPECT_EQ(AppSettings::appLaunchCount(), 3);
}

TEST_F(AppSettingsTest, SettingNothingLeavesTheStoredValue) {
    const foundation::Date date(700'000'000);
    // Each setter is given a value first and nullopt afterwards; the nullopt calls leave the first
    // values untouched.
    AppSettings::setLastReviewDate(date);
    AppSettings::setCrossPromotionDate(date);
    AppSettings::setLaunchCountForVersion(7);
    AppSettings::setLastReviewDate(std::nullopt);
    AppSettings::setCrossPromotionDate(std::nullopt);
    AppSettings::setLaunchCountForVersion(std::nullopt);
    AppSettings::setMainscreenBackgrounds(std::nullopt);
    EXPECT_EQ(AppSettings::lastReviewDate(), date);
    EXPECT_EQ(AppSettings::crossPromotionDate(), date);
    EXPECT_EQ(AppSettings::launchCountForVersion(), 7);
    // The counter lives under "appLaunchCount-" followed by the version.
    EXPECT_EQ(defaults()->object("appLaunchCount-2.0"), PropertyList(7));
    // A nullopt set for a key that was never written leaves that key absent.
    EXPECT_EQ(defaults()->object(AppSettings::mainscreenBackgroundsKey), std::nullopt);
}

TEST_F(AppSettingsTest, PerVersionKeysFollowTheVersionAndFallBackToOne) {
    // appLaunchCount and lastReviewDate are shared by all versions, while the per-version counter
    // and the review flag are keyed by version.
    store("appLaunchCount", 12);
    store("lastReviewDate", foundation::Date(1000));
    AppSettings::setLaunchCountForVersion(5);
    // The review flag's key joins the version with no separator, unlike the counter's dash form.
    store("alreadySubmittedReview2.0", true);
    EXPECT_TRUE(AppSettings::alreadySubmittedReview());

    // After switching the version to 2.1, the per-version values fall back, and the shared ones
    // keep their values.
    foundation::Bundle::main()->setInfoDictionary({{"CFBundleShortVersionString", "2.1"}});
    EXPECT_EQ(AppSettings::launchCountForVersionKey(), "appLaunchCount-2.1");
    EXPECT_EQ(AppSettings::launchCountForVersion(), 0);
    EXPECT_FALSE(AppSettings::alreadySubmittedReview());
    EXPECT_EQ(AppSettings::appLaunchCount(), 12);
    EXPECT_EQ(AppSettings::lastReviewDate(), foundation::Date(1000));

    // A missing version string, or one stored as a number instead of text, makes the version "1".
    for (const auto& info :
         {PropertyList::Dictionary{}, PropertyList::Dictionary{{"CFBundleShortVersionString", 3}}}) {
        foundation::Bundle::main()->setInfoDictionary(info);
        EXPECT_EQ(vayuna::appVersionString(), "1");
        EXPECT_EQ(AppSettings::launchCountForVersionKey(), "appLaunchCount-1");
        EXPECT_EQ(AppSettings::alreadySubmittedReviewKey(), "alreadySubmittedReview1");
    }
}

TEST_F(AppSettingsTest, TheOlderBooleanMigratesOnceAndCountsAPictureOnlyWhenItsFileIsThere) {
    struct Case {
        const char* name;
        Screen screen;
        PropertyList older;
        const char* pictureLeft;               // none: no picture in the documents folder
        std::optional<bool> expectedAllCustom; // none: no migration
    };
    // A true older value migrates to a custom allWeather slot only when that screen's own picture
    // exists, under its old name or as Mainscreen_all.png. A picture belonging to the other screen
    // does not count, false migrates to not custom, and a value that is not a Boolean is not
    // migrated.
    const Case cases[] = {
        {"main, true, picture there", Screen::mainScreen, true, "mainScreen.png", true},
        {"main, true, picture gone", Screen::mainScreen, true, nullptr, false},
        {"main, true, picture already moved", Screen::mainScreen, true, "Mainscreen_all.png", true},
        {"main, false, picture there", Screen::mainScreen, false, "mainScreen.png", false},
        {"city, true, picture there", Screen::changeCity, true, "changeCity.png", true},
        {"city, true, only the other screen's picture", Screen::changeCity, true, "mainScreen.png", false},
        {"main, a number", Screen::mainScreen, 1, "mainScreen.png", std::nullopt},
        {"city, a text", Screen::changeCity, "true", "changeCity.png", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own storage root, so pictures and defaults from the previous case
        // cannot leak in.
        testing_support::TemporaryDirectory device;
        foundation::FileLocations::setStorageRoot(device.path());
        const bool main = c.screen == Screen::mainScreen;
        const auto olderKey =
            main ? AppSettings::mainscreenCustomImageKey : AppSettings::changecityCustomImageKey;
        const auto key = main ? AppSettings::mainscreenBackgroundsKey : AppSettings::changecityBackgroundsKey;
        store(olderKey, c.older);
        if (c.pictureLeft != nullptr) {
            putLegacyPicture(c.pictureLeft);
        }
        // A stored set with only rainy marked custom shows whether the migration replaced it or
        // left it.
        SavedBackgrounds customised = SavedBackgrounds::defaultSet();
        customised.rainyWeather.customBackground = true;
        storeSet(key, customised);

        const SavedBackgrounds read = AppSettings::storedBackgrounds(c.screen);
        if (!c.expectedAllCustom) {
            EXPECT_EQ(read, customised) << "no migration: the stored set is read";
            EXPECT_EQ(defaults()->object(olderKey), c.older);
            continue;
        }
        SavedBackgrounds expected = SavedBackgrounds::defaultSet();
        expected.allWeather.customBackground = *c.expectedAllCustom;
        // The migrated main set leaves singleBackground_preMigration empty, while the change-city
        // set stores false.
        expected.singleBackground_preMigration = main ? std::nullopt : std::optional(false);
        EXPECT_EQ(read, expected) << "the migration set replaces the stored one";
        EXPECT_EQ(defaults()->object(olderKey), std::nullopt);
        // The second read gets the same set from storage, and with the older key removed there is
        // nothing left to migrate again.
        EXPECT_EQ(AppSettings::storedBackgrounds(c.screen), expected) << "stored, and read back as stored";
        // A single background is in effect only for the main screen, and only when allWeather
        // became custom.
        EXPECT_EQ(main && read.singleBackgroundInEffect(), main && *c.expectedAllCustom);
    }
    // Returns to the fixture's own root, since the loop moved it for each case.
    foundation::FileLocations::setStorageRoot(device_.path());
}

TEST_F(AppSettingsTest, UndecodableSetsFallBackToTheDefaultsWithoutTouchingWhatIsStored) {
    SavedBackgrounds valid = SavedBackgrounds::defaultSet();
    const auto text = *foundation::JSONEncoder{}.encode(valid);
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string changed = text;
        // Replaces the first match only. Each from string must occur in the encoded default set;
        // otherwise find gives npos and replace throws std::out_of_range.
        changed.replace(changed.find(from), from.size(), to);
        return changed;
    };
    const std::string cases[] = {
        "not json",
        "[]",
        replaced("\"snowyWeather\"", "\"snowWeather\""),       // a required slot missing
        replaced("\"blur\":0.0", "\"blur\":false"),            // a Boolean is not a number
        replaced("\"background\":false", "\"background\":0"),  // nor a number a Boolean
        replaced("\"brightness\":0.6", "\"brightness\":1e39"), // beyond a 32-bit float
        replaced("\"color\":\"", "\"color\":\"@@@@"),          // not Base64
        replaced("\"color\":\"", "\"color\":\"AAAA"),          // Base64, but no colour
        replaced("\"singleBackground_preMigration\":false", "\"singleBackground_preMigration\":\"no\""),
    };
    for (const auto& corrupt : cases) {
        SCOPED_TRACE(corrupt.substr(0, 60));
        const foundation::Data bytes(corrupt.begin(), corrupt.end());
        store(AppSettings::mainscreenBackgroundsKey, bytes);
        store(AppSettings::changecityBackgroundsKey, bytes);
        {
            // Only the main screen's read logs a failure to decode, in exactly one line; the
            // change-city read falls back silently.
            testing_support::ConsoleCapture console;
            EXPECT_EQ(AppSettings::mainscreenBackgrounds(), SavedBackgrounds::defaultSet());
            EXPECT_EQ(console.lines().size(), 1u) << "the main screen's set says why";
        }
        {
            testing_support::ConsoleCapture console;
            EXPECT_EQ(AppSettings::changecityBackgrounds(), SavedBackgrounds::defaultSet());
            EXPECT_TRUE(console.lines().empty());
        }
        // Both keys still hold the corrupt bytes, so a failed decode does not overwrite what is
        // stored.
        EXPECT_EQ(defaults()->object(AppSettings::mainscreenBackgroundsKey), PropertyList(bytes));
        EXPECT_EQ(defaults()->object(AppSettings::changecityBackgroundsKey), PropertyList(bytes));
    }
}

TEST_F(AppSettingsTest, TheFirstLaunchOfAVersionShowsDefaultBrightnessButNeverStoresIt) {
    SavedBackgrounds stored = SavedBackgrounds::defaultSet();
    float brightness = 0.1f;
    // Every slot gets a different brightness, starting at 0.1 and rising by 0.1 for each weather
    // type in allImageWeatherTypes.
    for (const ImageWeatherType type : vayuna::allImageWeatherTypes) {
        stored.background(type).brightnessSetting = brightness;
        brightness += 0.1f;
    }
    storeSet(AppSettings::mainscreenBackgroundsKey, stored);
    // A count of 1 for this version marks this launch as the version's first.
    AppSettings::setLaunchCountForVersion(1);

    // On that launch every slot shows the default brightness, 0.6 as the rainy slot reports, while
    // the stored set keeps its own values.
    EXPECT_EQ(AppSettings::mainscreenBackgrounds(), stored.withDefaultBrightness());
    EXPECT_FLOAT_EQ(
        PickerHostType::mainScreen(ImageWeatherType::rainy).backgroundSettings().brightnessSetting, 0.6f);
    EXPECT_EQ(AppSettings::storedBackgrounds(Screen::mainScreen), stored);

    // An edit of one field in that launch changes that field only.
    PickerHostType::mainScreen(ImageWeatherType::cloudy)
        .updateBackgroundSettings([](vayuna::Background& slot) { slot.blurSetting = 0.5f; });
    SavedBackgrounds expected = stored;
    expected.cloudyWeather.blurSetting = 0.5f;
    // The edit is applied to the stored values, not to the defaulted view, so only cloudy's blur
    // changes and the stored brightnesses survive.
    EXPECT_EQ(AppSettings::storedBackgrounds(Screen::mainScreen), expected);

    // From a count of 2, the stored values are shown, edit included.
    AppSettings::setLaunchCountForVersion(2);
    EXPECT_EQ(AppSettings::mainscreenBackgrounds(), expected)
        << "from the second launch the stored values show";
}

} // namespace
