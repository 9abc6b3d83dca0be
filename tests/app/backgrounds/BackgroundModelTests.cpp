/*
 * Tests the saved background set: how it is written to JSON and read back, how a stored colour
 * decodes, the slot file names, the weather-type names and the custom-photo flags. The helpers
 * slotJSON and setJSON build the exact text the encoder must produce byte for byte, and the same
 * text is fed to the decoder. Each slot's stored colour is the base64 of an encoded gfx::Color.
 */
#include <string>

#include <gtest/gtest.h>

#include "foundation/Base64.h"
#include "foundation/JSONDecoder.h"
#include "foundation/JSONEncoder.h"

#include "backgrounds/PickerHostType.h"
#include "backgrounds/SavedBackgrounds.h"

namespace {

using vayuna::Background;
using vayuna::ImageWeatherType;
using vayuna::PickerHostType;
using vayuna::SavedBackgrounds;

// Builds one slot object with its keys in a fixed order, ending with color. custom and brightness
// are pasted in as raw JSON tokens, not quoted. For example, slotJSON("X") gives
// {"background":false,"brightness":0.6,"blur":0.0,...,"color":"X"}.
std::string slotJSON(const std::string& colour, const char* custom = "false",
                     const char* brightness = "0.6") {
    // Appended piece by piece: g++ 12 at -O2 warns falsely on a chain of string additions here.
    std::string json = R"({"background":)";
    json.append(custom).append(R"(,"brightness":)").append(brightness);
    json.append(R"(,"blur":0.0,"shadows":false,"textBrightness":1.0,"color":")").append(colour).append(R"("})");
    return json;
}

// Repeats one slot under all six weather keys in the stored order. tail is placed just before the
// closing brace, so a non-empty tail must begin with a comma.
std::string setJSON(const std::string& slot, const std::string& tail) {
    std::string text = "{";
    for (const char* key :
         {"allWeather", "clearWeather", "cloudyWeather", "rainyWeather", "stormyWeather", "snowyWeather"}) {
        text += std::string("\"") + key + "\":" + slot + ",";
    }
    // Drops the comma left after the sixth slot so the tail, or the closing brace, follows it
    // directly.
    text.pop_back();
    return text + tail + "}";
}

TEST(BackgroundModel, TheStoredFormHasTheKeysInOrderAndReadsBack) {
    const std::string red = foundation::base64EncodedString(gfx::Color::red().encode());
    // The default set carries the migration flag as a present false, so its key comes last after
    // the six slots.
    EXPECT_EQ(*foundation::JSONEncoder{}.encode(SavedBackgrounds::defaultSet()),
              setJSON(slotJSON(red), R"(,"singleBackground_preMigration":false)"));

    SavedBackgrounds set = SavedBackgrounds::defaultSet();
    set.singleBackground_preMigration.reset();
    set.stormyWeather = {true, 0.25f, 0.7f, true, gfx::Color::rgb(0.2, 0.4, 0.6, 0.8), 0.35f};
    const auto text = foundation::JSONEncoder{}.encode(set);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find("singleBackground_preMigration"), std::string::npos)
        << "an absent flag writes no key";
    // 0.7f widened to double would print with many digits, so this match shows floats are written
    // in the shortest form that reads back as the same float.
    EXPECT_NE(text->find(R"("brightness":0.25,"blur":0.7,"shadows":true,"textBrightness":0.35)"),
              std::string::npos)
        << "32-bit values are written in their shortest form";
    const auto back = foundation::JSONDecoder{}.decode<SavedBackgrounds>(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, set);
    // Equality alone would not show the flag stayed absent rather than becoming false, so it is
    // checked separately.
    EXPECT_EQ(back->singleBackground_preMigration, std::nullopt);
}

TEST(BackgroundModel, TheColourReadsAsStoredAsRedOrFails) {
    const auto base64 = [](const foundation::Data& bytes) { return foundation::base64EncodedString(bytes); };
    auto wrongVersion = gfx::Color::blue().encode();
    // Overwrites byte 4 of an otherwise valid blue encoding; the case list below treats the result
    // as a colour of another version.
    wrongVersion[4] = 2;
    foundation::Data otherKind{'V', 'D', 'A', 'T', 1, 0, 0};
    auto cutShort = gfx::Color::blue().encode();
    cutShort.resize(12);
    struct Case {
        const char* name;
        std::string colour;
        std::optional<gfx::Color> expected; // none: the set fails
    };
    // An empty string, or a well-formed value of another kind, falls back to red. A wrong version,
    // unrecognised bytes or a colour cut to 12 bytes makes the whole set fail to decode.
    const Case cases[] = {
        {"a colour", base64(gfx::Color::rgb(0.1, 0.2, 0.3, 0.4).encode()),
         gfx::Color::rgb(0.1, 0.2, 0.3, 0.4)},
        {"empty", "", gfx::Color::red()},
        {"the versioned form of another value", base64(otherKind), gfx::Color::red()},
        {"a colour of another version", base64(wrongVersion), std::nullopt},
        {"bytes of no form", base64({1, 2, 3}), std::nullopt},
        {"cut short", base64(cutShort), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded =
            foundation::JSONDecoder{}.decode<SavedBackgrounds>(setJSON(slotJSON(c.colour), ""));
        // ASSERT stops the case early, so *c.expected is only dereferenced when both sides agree
        // that a value exists.
        ASSERT_EQ(decoded.hasValue(), c.expected.has_value());
        if (decoded) {
            EXPECT_EQ(decoded->snowyWeather.textColor, *c.expected);
            // With an empty tail the flag key is missing, and it decodes as nullopt rather than
            // false.
            EXPECT_EQ(decoded->singleBackground_preMigration, std::nullopt);
        }
    }
}

TEST(BackgroundModel, SlotsNamesAndFlags) {
    const std::pair<PickerHostType, const char*> names[] = {
        {PickerHostType::mainScreen(ImageWeatherType::all), "Mainscreen_all"},
        {PickerHostType::mainScreen(ImageWeatherType::rainy), "Mainscreen_rainy"},
        {PickerHostType::mainScreen(ImageWeatherType::snowy), "Mainscreen_snowy"},
        {PickerHostType::changeCity(ImageWeatherType::all), "ChangeCity_all"},
    };
    for (const auto& [slot, name] : names) {
        EXPECT_EQ(slot.fileName(), name);
    }
    // Every weather type must survive a round trip through its raw name.
    for (const ImageWeatherType type : vayuna::allImageWeatherTypes) {
        EXPECT_EQ(vayuna::imageWeatherType(vayuna::rawValue(type)), type);
    }
    // A capitalised name and an unknown name are both rejected.
    EXPECT_EQ(vayuna::imageWeatherType("Clear"), std::nullopt);
    EXPECT_EQ(vayuna::imageWeatherType("sunny"), std::nullopt);

    SavedBackgrounds set = SavedBackgrounds::defaultSet();
    EXPECT_FALSE(set.hasAnyCustomBackground());
    set.allWeather.customBackground = true;
    EXPECT_TRUE(set.hasAnyCustomBackground());
    // The default set holds the flag as false, which wins over the custom photo in the allWeather
    // slot.
    EXPECT_FALSE(set.singleBackgroundInEffect()) << "a flag present and false wins over the photo";
    set.singleBackground_preMigration.reset();
    // Once the flag is absent, the custom photo in allWeather decides.
    EXPECT_TRUE(set.singleBackgroundInEffect());
    // Storing a default Background in the all slot turns it off again.
    set.setBackground(Background{}, ImageWeatherType::all);
    EXPECT_FALSE(set.singleBackgroundInEffect());
}

} // namespace
