/*
 * Checks the background picture store: saving photos per PickerHostType as PNG files in the
 * documents directory, reading them back through an in-memory cache with reduced copies, and
 * moving older single-picture files into the new slots. It also covers how the main-screen picture
 * is picked from the saved set and the current weather, and how icon codes map to conditions and
 * default built-in names. The BackgroundTest fixture gives each test its own storage directory and
 * a reset store, and replaces the built-in pictures with plain-coloured assets that isAsset can
 * recognise. A call to resetBackgroundImageStore in mid-test drops the cache, so the next read
 * comes from disk as it would at launch.
 */
#include <filesystem>
#include <set>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "foundation/JSONEncoder.h"
#include "foundation/UserDefaults.h"

#include "BackgroundFixture.h"
#include "backgrounds/BackgroundImageStore.h"
#include "shell/AppSettings.h"

namespace {

using background_testing::photo;
using vayuna::ImageWeatherType;
using vayuna::PickerHostType;
using vayuna::SavedBackgrounds;

const auto cloudy = PickerHostType::mainScreen(ImageWeatherType::cloudy);
const auto mainAll = PickerHostType::mainScreen(ImageWeatherType::all);
const auto cityAll = PickerHostType::changeCity(ImageWeatherType::all);

// RGB is compared with a 0.01 tolerance so that the check survives a PNG round trip.
bool sameColour(gfx::Color a, gfx::Color b) {
    return std::abs(a.redComponent() - b.redComponent()) < 0.01 &&
           std::abs(a.greenComponent() - b.greenComponent()) < 0.01 &&
           std::abs(a.blueComponent() - b.blueComponent()) < 0.01;
}

class PictureStore : public background_testing::BackgroundTest {};

TEST_F(PictureStore, ASavedPictureIsWrittenAtomicallyCachedWithItsReducedCopyAndReadBack) {
    const auto picked = photo(gfx::Color::orange());
    {
        testing_support::ConsoleCapture console;
        // A successful save prints one line with the file URL and leaves the file readable and
        // writable by its owner only (mode 0600).
        EXPECT_TRUE(vayuna::saveBackgroundImage(picked, cloudy));
        const auto file = documents() / "Mainscreen_cloudy.png";
        ASSERT_EQ(console.lines().size(), 1u);
        EXPECT_EQ(console.lines()[0], "Wrote new file: file://" + file.string());
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    // The 600 × 300 photo's reduced copy on the phone is 150 × 75, a quarter on each side, and the
    // full load returns the very image that was saved.
    const auto reduced = vayuna::loadResizedBackgroundImage(cloudy);
    ASSERT_TRUE(reduced);
    EXPECT_EQ(reduced->size(), gfx::Size(150, 75)) << "the phone's reduced copy, from the cache";
    EXPECT_EQ(vayuna::loadBackgroundImage(cloudy)->identity(), picked.identity());

    // With the cache dropped, both the full picture and its reduced copy must be rebuilt from the
    // file alone.
    vayuna::resetBackgroundImageStore(); // a later launch reads the file
    const auto read = vayuna::loadBackgroundImage(cloudy);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), picked.size());
    EXPECT_TRUE(sameColour(middle(*read), gfx::Color::orange()));
    EXPECT_TRUE(sameColour(middle(*vayuna::loadResizedBackgroundImage(cloudy)), gfx::Color::orange()));
}

TEST_F(PictureStore, AFailedSaveSaysSoAndKeepsTheEarlierFileAndCache) {
    testing_support::ConsoleCapture console;
    // An empty image cannot be encoded, so the save fails without printing anything and without
    // creating a file.
    EXPECT_FALSE(vayuna::saveBackgroundImage(gfx::Image(), cloudy)) << "an empty picture has no PNG form";
    EXPECT_TRUE(console.lines().empty());
    EXPECT_FALSE(std::filesystem::exists(documents() / "Mainscreen_cloudy.png"));

    ASSERT_TRUE(vayuna::saveBackgroundImage(photo(gfx::Color::green()), mainAll));
    // Something the file cannot replace stands in its place.
    const auto blocked = documents() / "Mainscreen_all.png";
    // A non-empty directory at the file's path makes the write fail. The failure prints a second
    // console line, while the cache keeps the earlier green picture.
    std::filesystem::remove(blocked);
    std::filesystem::create_directories(blocked / "inside");
    EXPECT_FALSE(vayuna::saveBackgroundImage(photo(gfx::Color::blue()), mainAll));
    EXPECT_EQ(console.lines().size(), 2u) << "the write's error is printed";
    EXPECT_TRUE(sameColour(middle(*vayuna::loadBackgroundImage(mainAll)), gfx::Color::green()));
}

TEST_F(PictureStore, AMissingOrUndecodableFileLoadsNothingAndCachesNothing) {
    // A miss is not cached, so both error lines are printed again on the second attempt.
    for (int attempt = 0; attempt < 2; ++attempt) {
        testing_support::ConsoleCapture console;
        EXPECT_EQ(vayuna::loadBackgroundImage(cloudy), std::nullopt);
        EXPECT_EQ(console.lines().size(), 2u) << "the older file's and the slot file's errors, every time";
    }
    // A file that is not a PNG loads as nothing in both forms, so cachedBackgroundImage falls back
    // to the current default name, bg1clear.
    writeFile(documents() / "Mainscreen_cloudy.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    EXPECT_EQ(vayuna::loadBackgroundImage(cloudy), std::nullopt);
    EXPECT_EQ(vayuna::loadResizedBackgroundImage(cloudy), std::nullopt);
    EXPECT_TRUE(isAsset(vayuna::cachedBackgroundImage(cloudy, false), "bg1clear"))
        << "not cached: the fallback";
}

TEST_F(PictureStore, TheOlderSinglePictureMovesOnlyOnceItsCopyIsWritten) {
    const auto older = documents() / "mainScreen.png";
    const auto moved = documents() / "Mainscreen_all.png";
    struct Case {
        const char* name;
        bool valid;
        bool copyBlocked;
        bool olderRemains;
        bool loads;
    };
    // Loading any main-screen slot moves the older mainScreen.png into the all-conditions slot.
    // The older file is removed when the copy is written or when it holds no picture, and kept
    // only when the copy cannot be written, though the picture still loads.
    const Case cases[] = {
        {"a picture", true, false, false, true},
        {"no picture", false, false, false, false},
        {"its copy cannot be written", true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty cache and no moved file, so nothing left over from an
        // earlier case can answer the load.
        vayuna::resetBackgroundImageStore();
        std::filesystem::remove_all(moved);
        writeFile(older, c.valid ? *photo(gfx::Color::purple()).pngData() : foundation::Data{1, 2, 3});
        if (c.copyBlocked) {
            std::filesystem::create_directories(moved / "inside");
        }
        const auto loaded = vayuna::loadBackgroundImage(PickerHostType::mainScreen(ImageWeatherType::snowy));
        EXPECT_EQ(loaded.has_value(), c.loads);
        EXPECT_EQ(std::filesystem::exists(older), c.olderRemains);
        if (c.valid && !c.copyBlocked) {
            EXPECT_TRUE(std::filesystem::is_regular_file(moved));
            EXPECT_TRUE(sameColour(middle(*vayuna::loadBackgroundImage(mainAll)), gfx::Color::purple()));
        }
        // Clearing the older file keeps it from leaking into the next case.
        std::filesystem::remove_all(older);
    }

    // The city-search screen has its own older file.
    writeFile(documents() / "changeCity.png", *photo(gfx::Color::cyan()).pngData());
    EXPECT_TRUE(sameColour(middle(*vayuna::loadBackgroundImage(cityAll)), gfx::Color::cyan()));
    EXPECT_TRUE(std::filesystem::exists(documents() / "ChangeCity_all.png"));
    EXPECT_FALSE(std::filesystem::exists(documents() / "changeCity.png"));
}

TEST_F(PictureStore, TheMainScreenShowsWhatTheSetAndTheWeatherSay) {
    struct Case {
        const char* name;
        std::optional<bool> flag;
        std::set<ImageWeatherType> custom;
        std::set<ImageWeatherType> photosOnDisk;
        ImageWeatherType weather;
        std::string expectedAsset; // empty: the photo of `expectedPhoto`
        ImageWeatherType expectedPhoto = ImageWeatherType::all;
    };
    using enum ImageWeatherType;
    // The flag sets singleBackground_preMigration, custom marks conditions as picked, and
    // photosOnDisk lists the slots actually saved. An absent flag with an all-conditions photo
    // shows that photo. A false flag shows the condition's own entry, and a true flag shows the
    // all slot, falling back to bg3clear when that photo is missing.
    const Case cases[] = {
        {"nothing picked: the weather's default name", false, {}, {}, clear, "bg1clear"},
        {"another condition picked: the condition's fixed picture",
         false,
         {clear},
         {clear},
         rainy,
         "bglight_rain"},
        {"the condition's own photo", false, {rainy}, {rainy}, rainy, "", rainy},
        {"its photo is gone: the condition's picture", false, {rainy}, {}, rainy, "bglight_rain"},
        {"flag absent, all-conditions photo", std::nullopt, {all}, {all}, stormy, "", all},
        {"flag false, only the all-conditions photo", false, {all}, {all}, stormy, "bgtstorm"},
        {"flag on, no all-conditions photo", true, {snowy}, {snowy}, snowy, "bg3clear"},
        {"flag on, its photo is gone", true, {all}, {}, snowy, "bg3clear"},
    };
    // Indexed by the integer value of each ImageWeatherType, so every saved slot has a colour that
    // can be told apart.
    const gfx::Color photoColours[] = {gfx::Color::white(), gfx::Color::yellow(), gfx::Color::magenta(),
                                       gfx::Color::cyan(),  gfx::Color::orange(), gfx::Color::brown()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets fresh storage so no photo from an earlier case survives, and the
        // fixture's own root is restored after the loop.
        testing_support::TemporaryDirectory device;
        foundation::FileLocations::setStorageRoot(device.path());
        vayuna::resetBackgroundImageStore();
        SavedBackgrounds set = SavedBackgrounds::defaultSet();
        set.singleBackground_preMigration = c.flag;
        for (const auto type : c.custom) {
            set.background(type).customBackground = true;
        }
        vayuna::AppSettings::setMainscreenBackgrounds(set);
        for (const auto type : c.photosOnDisk) {
            ASSERT_TRUE(vayuna::saveBackgroundImage(photo(photoColours[static_cast<int>(type)]),
                                                    PickerHostType::mainScreen(type)));
        }
        vayuna::resetBackgroundImageStore(); // read from the files, as at launch
        // Each icon code is picked to map to the case's weather, which the next assertion confirms
        // before the choice is checked.
        vayuna::setCurrentImageWeatherType(c.weather == rainy    ? "light_rain"
                                           : c.weather == stormy ? "tstorm1"
                                           : c.weather == snowy  ? "snow"
                                                                 : "clear");
        ASSERT_EQ(vayuna::currentImageWeatherType(), c.weather);

        const auto shown = vayuna::mainScreenBackgroundImage();
        ASSERT_TRUE(shown);
        if (c.expectedAsset.empty()) {
            EXPECT_TRUE(sameColour(middle(*shown), photoColours[static_cast<int>(c.expectedPhoto)]));
        } else {
            EXPECT_TRUE(isAsset(shown, c.expectedAsset)) << c.expectedAsset;
        }
    }
    foundation::FileLocations::setStorageRoot(device_.path());
}

TEST_F(PictureStore, BuiltInPicturesComeThroughTheCacheInTheirTwoForms) {
    // The first request misses the cache and returns the full 200-pixel-wide asset. The second
    // returns the 60 × 150 thumbnail, and the full form stays cached under the same identity.
    const auto first = vayuna::defaultBackgroundImage(ImageWeatherType::stormy);
    EXPECT_EQ(first.pixelWidth(), 200) << "a miss returns the full picture";
    const auto thumbnail = vayuna::defaultBackgroundImage(ImageWeatherType::stormy);
    EXPECT_EQ(thumbnail.size(), gfx::Size(60, 150));
    EXPECT_TRUE(isAsset(thumbnail, "bgtstorm"));
    EXPECT_EQ(vayuna::builtInBackgroundImage("bgtstorm", vayuna::BuiltInForm::full).identity(),
              first.identity());
    // The fixture writes no file for bgsleet, so asking for it yields an empty image.
    EXPECT_TRUE(vayuna::builtInBackgroundImage("bgsleet", vayuna::BuiltInForm::full).isEmpty())
        << "no such asset";

    // The fixed built-in name shown for each condition.
    const std::pair<ImageWeatherType, const char*> table[] = {
        {ImageWeatherType::all, "bg3clear"},     {ImageWeatherType::clear, "bg2clear"},
        {ImageWeatherType::cloudy, "bg2cloudy"}, {ImageWeatherType::rainy, "bglight_rain"},
        {ImageWeatherType::stormy, "bgtstorm"},  {ImageWeatherType::snowy, "bg2snow"},
    };
    for (const auto& [type, name] : table) {
        EXPECT_EQ(vayuna::builtInBackgroundName(type), name);
    }
}

TEST_F(PictureStore, TheIconCodeSetsTheConditionAndTheDefaultName) {
    // Unknown codes such as sleet, and the differently cased Snow, give clear rather than keeping
    // the previous condition.
    const std::pair<const char*, ImageWeatherType> conditions[] = {
        {"clear", ImageWeatherType::clear},         {"clearnight", ImageWeatherType::clear},
        {"cloudy2night", ImageWeatherType::cloudy}, {"cloudy2", ImageWeatherType::cloudy},
        {"fog", ImageWeatherType::cloudy},          {"overcast", ImageWeatherType::cloudy},
        {"snow", ImageWeatherType::snowy},          {"light_rain", ImageWeatherType::rainy},
        {"shower3", ImageWeatherType::rainy},       {"tstorm1", ImageWeatherType::stormy},
        {"tstorm2", ImageWeatherType::stormy},      {"wind", ImageWeatherType::stormy},
        {"sleet", ImageWeatherType::clear},         {"Snow", ImageWeatherType::clear},
    };
    // Before any icon is set, the condition is clear and the default name is bg1clear.
    EXPECT_EQ(vayuna::currentImageWeatherType(), ImageWeatherType::clear);
    EXPECT_EQ(vayuna::currentDefaultBackgroundName(), "bg1clear");
    for (const auto& [icon, type] : conditions) {
        vayuna::setCurrentImageWeatherType(icon);
        EXPECT_EQ(vayuna::currentImageWeatherType(), type) << icon;
    }

    // 200 draws gather every name the choice can produce, so each set must match exactly, with no
    // name missing and no extra one.
    const auto namesFor = [](const char* icon) {
        std::set<std::string> names;
        for (int draw = 0; draw < 200; ++draw) {
            vayuna::setDefaultBackgroundName(icon);
            names.insert(vayuna::currentDefaultBackgroundName());
        }
        return names;
    };
    using Names = std::set<std::string>;
    EXPECT_EQ(namesFor("clear"),
              (Names{"bg1clear", "bg3clear", "bg2cleariPhone1", "bg2cleariPhone2", "bg2cleariPhone3"}));
    EXPECT_EQ(namesFor("fog"), (Names{"bg1fog", "bg2fog"}));
    EXPECT_EQ(namesFor("cloudy2night"), (Names{"bg1cloudy2night", "bg2cloudy2night"}));
    EXPECT_EQ(namesFor("overcast"), (Names{"bg2cloudyiPhone"}));
    EXPECT_EQ(namesFor("tstorm2"), (Names{"bgtstorm"}));
    EXPECT_EQ(namesFor("shower3"), (Names{"bglight_rain"}));
    // sleet still names bgsleet, even though the fixture gives it no asset.
    EXPECT_EQ(namesFor("sleet"), (Names{"bgsleet"}));
    // The pad idiom changes the choices for clear and wind. The fixture's destructor sets the
    // phone idiom back.
    ui::Device::current().setUserInterfaceIdiom(ui::UserInterfaceIdiom::pad);
    EXPECT_EQ(namesFor("clear"), (Names{"bg1clear", "bg2clear", "bg3clear"}));
    EXPECT_EQ(namesFor("wind"), (Names{"bg2cloudy"}));
}

TEST_F(PictureStore, AButtonsCustomCheckReadsTheMainScreensSetAfresh) {
    // hasCustomBackground reads the saved set on each call, so the change appears without
    // resetting the store, and only for the cloudy slot.
    EXPECT_FALSE(vayuna::hasCustomBackground(cloudy));
    SavedBackgrounds set = SavedBackgrounds::defaultSet();
    set.cloudyWeather.customBackground = true;
    vayuna::AppSettings::setMainscreenBackgrounds(set);
    EXPECT_TRUE(vayuna::hasCustomBackground(cloudy));
    EXPECT_FALSE(vayuna::hasCustomBackground(mainAll));
}

} // namespace
