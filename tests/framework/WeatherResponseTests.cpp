/*
 * Tests how WeatherResponse goes through foundation's JSON coders. Built responses are encoded and
 * decoded under both date strategies, and must come back equal, with absent parts left out rather
 * than written as null. A table of texts pins down which ones the decoder refuses. One text with
 * only the required keys shows what a decoded response then holds. The last test shows that the
 * same timestamp reads as a different date under each strategy.
 */
#include <string>

#include <gtest/gtest.h>

#include "foundation/JSONDecoder.h"
#include "foundation/JSONEncoder.h"
#include "stratocore/WeatherResponse.h"

namespace {

using foundation::Date;
using foundation::DateStrategy;
using foundation::JSONDecoder;
using foundation::JSONEncoder;
using stratocore::WeatherResponse;

WeatherResponse fullResponse() {
    // Fractional times such as 86400.5 and 3.125 must survive both date strategies for the
    // equality check further down to hold.
    WeatherResponse::Daily::DailyData day{Date(86400.5), "cloud.sun", Date(100.25), Date(200.75), "Full Moon", 0.25,
                                          0.4, "rain", 12.5, 270, 50.5, 70.25};
    // The bare day still sets precipProbability to 0.0, because a daily entry without it is
    // refused (see "day without chance" below).
    WeatherResponse::Daily::DailyData bareDay{Date(172800), {}, {}, {}, {}, {}, 0.0, {}, {}, {}, {}, {}};
    // Timezone is left unset here, which is why the "full" case expects no "timezone" key in its
    // text.
    return {48.8566,
            2.3522,
            WeatherResponse::Currently{Date(3.125), "cloud.rain", 55.5, 50.25, 0.57, 9.9, 359.9},
            WeatherResponse::Minutely{"Rain starting in 15 min.", {{Date(60), 0.29, "rain"}, {Date(120), {}, {}}}},
            WeatherResponse::Hourly{{{Date(3600), "sun.max", 0.1, 70.9, 69.5, 10, 90}, {Date(7200), {}, {}, {}, {}, {}, {}}}},
            WeatherResponse::Daily{{day, bareDay}}};
}

TEST(WeatherResponseJSON, RoundTripsWithBothCodersAndLeavesAbsentPartsOut) {
    struct Case {
        const char* name;
        WeatherResponse response;
        // Substrings that must not appear anywhere in the encoded text; a key is checked this way
        // only when its part is absent.
        std::vector<const char*> absentKeys;
    };
    const WeatherResponse full = fullResponse();
    WeatherResponse withoutMinutes = full;
    withoutMinutes.minutely.reset();
    WeatherResponse withZone = full;
    withZone.timezone = "Europe/Paris";
    // The minutes have an empty summary and empty data, and the other series are empty lists. The
    // lists are still written, but the absent summary must not appear.
    WeatherResponse emptyLists{1, 2, {}, WeatherResponse::Minutely{{}, {}}, WeatherResponse::Hourly{}, WeatherResponse::Daily{}};
    const Case cases[] = {
        {"full", full, {"timezone"}},
        {"with the place's zone", withZone, {}},
        {"without minutes", withoutMinutes, {"\"minutely\"", "timezone"}},
        {"only coordinates", WeatherResponse{-33.9, 151.2, {}, {}, {}, {}},
         {"currently", "minutely", "hourly", "daily", "timezone"}},
        {"empty lists", emptyLists, {"summary", "currently", "timezone"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The encoder and decoder always share a strategy, so each case's dates round-trip through
        // both the 2001 reference date and the 1970 epoch.
        for (const auto dates : {DateStrategy::secondsSinceReferenceDate, DateStrategy::secondsSince1970}) {
            const auto text = JSONEncoder{dates}.encode(test.response);
            ASSERT_TRUE(text) << text.error()->localizedDescription();
            // No "null" anywhere: absent optionals are omitted, not written as null.
            EXPECT_EQ(text->find("null"), std::string::npos) << *text;
            for (const char* key : test.absentKeys) {
                EXPECT_EQ(text->find(key), std::string::npos) << key << " in " << *text;
            }
            const auto decoded = JSONDecoder{dates}.decode<WeatherResponse>(*text);
            ASSERT_TRUE(decoded) << decoded.error()->localizedDescription();
            EXPECT_EQ(*decoded, test.response);
        }
    }
}

TEST(WeatherResponseJSON, DecodesStrictly) {
    struct Case {
        const char* name;
        const char* json;
        bool readable;
    };
    // The cases show the rules. Latitude and longitude are required numbers. A null or missing
    // optional reads as absent, but a wrong type fails the whole response. Unknown keys are
    // ignored. Hourly needs "data", and each day needs a non-null precipProbability.
    const Case cases[] = {
        {"only coordinates", R"({"latitude":1,"longitude":2})", true},
        {"unknown keys ignored", R"({"latitude":1,"longitude":2,"flags":{"x":1}})", true},
        {"no latitude", R"({"longitude":2})", false},
        {"null longitude", R"({"latitude":1,"longitude":null})", false},
        {"latitude as text", R"({"latitude":"1","longitude":2})", false},
        {"null optional part", R"({"latitude":1,"longitude":2,"currently":null})", true},
        {"current without time", R"({"latitude":1,"longitude":2,"currently":{"icon":"sun.max"}})", false},
        {"optional of wrong type", R"({"latitude":1,"longitude":2,"currently":{"time":0,"temperature":"hot"}})", false},
        {"hour icon null", R"({"latitude":1,"longitude":2,"hourly":{"data":[{"time":0,"icon":null}]}})", true},
        {"hourly without data", R"({"latitude":1,"longitude":2,"hourly":{}})", false},
        {"day without chance", R"({"latitude":1,"longitude":2,"daily":{"data":[{"time":0}]}})", false},
        {"day with time and chance", R"({"latitude":1,"longitude":2,"daily":{"data":[{"time":0,"precipProbability":0.5}]}})", true},
        {"day chance null", R"({"latitude":1,"longitude":2,"daily":{"data":[{"time":0,"precipProbability":null}]}})", false},
        {"minute type a number", R"({"latitude":1,"longitude":2,"minutely":{"data":[{"time":0,"precipType":3}]}})", false},
        {"bool for a number", R"({"latitude":true,"longitude":2})", false},
        {"zone null", R"({"latitude":1,"longitude":2,"timezone":null})", true},
        {"zone a number", R"({"latitude":1,"longitude":2,"timezone":3600})", false},
        {"not an object", R"([1,2])", false},
    };
    for (const auto& test : cases) {
        const auto decoded = JSONDecoder{}.decode<WeatherResponse>(std::string_view(test.json));
        EXPECT_EQ(decoded.hasValue(), test.readable) << test.name;
    }
}

TEST(WeatherResponseJSON, ReadsWhatOnlyTheRequiredKeysGive) {
    // This is the smallest text that gives an hourly and a daily entry: a time for the hour, and a
    // time and chance for the day.
    const auto decoded = JSONDecoder{}.decode<WeatherResponse>(std::string_view(
        R"({"latitude":1,"longitude":2,"hourly":{"data":[{"time":0,"icon":null}]},"daily":{"data":[{"time":0,"precipProbability":0.5}]}})"));
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->currently);
    EXPECT_FALSE(decoded->minutely);
    // Parentheses keep the braced initializer's commas from splitting the macro's arguments.
    EXPECT_EQ(decoded->hourly->data.at(0), (WeatherResponse::Hourly::HourlyData{Date(0), {}, {}, {}, {}, {}, {}}));
    const auto& day = decoded->daily->data.at(0);
    EXPECT_EQ(day.precipProbability, 0.5);
    EXPECT_FALSE(day.icon || day.sunriseTime || day.sunsetTime || day.moonPhase || day.precipAccumulation ||
                 day.precipType || day.windSpeed || day.windBearing || day.temperatureMin || day.temperatureMax);
}

TEST(WeatherResponseJSON, TimestampZeroDependsOnTheCoder) {
    const char* json = R"({"latitude":0,"longitude":0,"currently":{"time":0}})";
    // The default decoder reads a number as seconds since the 2001 reference date, so zero becomes
    // 2001-01-01.
    const auto history = JSONDecoder{}.decode<WeatherResponse>(std::string_view(json));
    const auto sample = JSONDecoder{DateStrategy::secondsSince1970}.decode<WeatherResponse>(std::string_view(json));
    ASSERT_TRUE(history && sample);
    EXPECT_EQ(history->currently->time.description(), "2001-01-01 00:00:00 +0000");
    EXPECT_EQ(sample->currently->time.description(), "1970-01-01 00:00:00 +0000");
}

} // namespace
