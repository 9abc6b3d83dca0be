/*
 * Tests the current-condition getters of WeatherData, fed raw Fahrenheit, miles-per-hour and
 * fraction inputs. It covers temperature conversion and truncation, the wind speed text and
 * bearing arrows, legacy icon names, percentages, fallbacks for missing forecast parts, and date
 * text. It also covers writing the unit preference, the JSON encoding and which JSON decodes, raw
 * unit values, and the built-in sample. `withCurrent` and `current` build a response whose only
 * part is the current conditions.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "StratocoreTestSupport.h"
#include "foundation/JSONDecoder.h"
#include "foundation/JSONEncoder.h"
#include "stratocore/WeatherData.h"

namespace {

using namespace stratocore_test;
using foundation::Date;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

WeatherData withCurrent(WeatherResponse::Currently now, Units units = Units::metric) {
    return WeatherData(units, "Paris", WeatherResponse{0, 0, now, {}, {}, {}});
}

WeatherResponse::Currently current(std::optional<double> temperature = {}, std::optional<double> humidity = {},
                                   std::optional<double> speed = {}, std::optional<double> bearing = {},
                                   std::optional<std::string> icon = {}) {
    // The one temperature fills both the temperature and the apparent temperature, so each case
    // checks both getters.
    return {Date(0), std::move(icon), temperature, temperature, humidity, speed, bearing};
}

TEST(WeatherDataGetters, TemperaturesTruncateTowardZeroWithTheFixedFactor) {
    struct Case {
        double fahrenheit;
        Units units;
        int shown;
    };
    // Metric values match (F − 32) × 5/9 cut toward zero: 0 gives −17.8, shown as −17; 70 gives
    // 21.1, shown as 21; 31.9 gives −0.06, shown as 0, not −1. Imperial values are cut the same
    // way: −10.7 is shown as −10. A value of −5e9 converts to about −2.8e9, which is beyond int
    // range, so it falls back to 0.
    const Case cases[] = {
        {0, Units::metric, -17},    {14, Units::metric, -10},       {32, Units::metric, 0},
        {70, Units::metric, 21},    {212, Units::metric, 100},      {70.9, Units::imperial, 70},
        {-10.7, Units::imperial, -10}, {-0.5, Units::imperial, 0},  {31.9, Units::metric, 0},
        // Values no forecast should hold show the fallback instead of undefined behaviour.
        {nan, Units::metric, 0},    {infinity, Units::imperial, 0}, {-infinity, Units::metric, 0},
        {1e300, Units::imperial, 0}, {-5e9, Units::metric, 0},
    };
    for (const auto& test : cases) {
        const auto data = withCurrent(current(test.fahrenheit), test.units);
        EXPECT_EQ(data.currentTemperature(), test.shown) << test.fahrenheit;
        EXPECT_EQ(data.currentFeelsLikeTemperature(), test.shown) << test.fahrenheit;
    }
}

TEST(WeatherDataGetters, WindSpeedAndDirection) {
    struct Case {
        double milesPerHour;
        std::optional<double> bearing;
        Units units;
        const char* text;
    };
    // Metric speeds convert to km/h and are cut toward zero: 9.9 mph gives 15.9, shown as 15, and
    // 10 mph gives 16.1, shown as 16. A NaN speed shows 0, and so does a speed too large for an
    // int, as 1e12 is. A missing bearing shows "↑".
    const Case cases[] = {
        {9.9, 90, Units::metric, "15 km/h →"},    {10, 90, Units::metric, "16 km/h →"},
        {9.9, 180, Units::imperial, "9 mph ↓"},   {10, {}, Units::imperial, "10 mph ↑"},
        {nan, 0, Units::metric, "0 km/h ↑"},      {1e12, 270, Units::imperial, "0 mph ←"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(withCurrent(current({}, {}, test.milesPerHour, test.bearing), test.units).currentWindSpeed(), test.text);
    }
    EXPECT_EQ(WeatherData(Units::metric, "", WeatherResponse{}).currentWindSpeed(), "0 km/h ↑");
    EXPECT_EQ(WeatherData(Units::imperial, "", WeatherResponse{}).currentWindSpeed(), "0 mph ↑");
}

TEST(WeatherDataGetters, BearingArrows) {
    struct Case {
        double bearing;
        const char* arrow;
    };
    // The tested boundaries are: "↑" below 11.25, "↗" from 11.25 up to below 78.75, and "→" from
    // 78.75. Bearings of 360 or more wrap, so 720 is "↑" and 765 is "↗". NaN and both infinities
    // give "↑".
    const Case cases[] = {
        {0, "↑"},      {11.24, "↑"},   {348.75, "↑"},  {359.9, "↑"},   {11.25, "↗"},  {45, "↗"},
        {67.5, "↗"},   {78.74, "↗"},  {78.75, "→"},    {90, "→"},      {135, "↘"},     {180, "↓"},    {225, "↙"},
        {270, "←"},    {315, "↖"},     {720, "↑"},     {765, "↗"},
        // Negative bearings: above −33.75 the index formula applies as it is, below it they wrap.
        {-11.25, "↑"}, {-20, "↑"},     {-33.75, "↖"},  {-90, "←"},     {-360, "↑"},   {-1e9, "→"},
        {nan, "↑"},    {infinity, "↑"}, {-infinity, "↑"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(withCurrent(current({}, {}, {}, test.bearing)).currentWindDirection(), test.arrow) << test.bearing;
    }
    const std::string huge = withCurrent(current({}, {}, {}, 1e300)).currentWindDirection();
    // Only checks that the result appears within the eight arrows, without naming which one.
    EXPECT_NE(std::string("↑↗→↘↓↙←↖").find(huge), std::string::npos);
}

TEST(WeatherDataGetters, LegacyIconNames) {
    struct Case {
        const char* symbol;
        const char* legacy;
    };
    // Each symbol maps to its legacy name. Unknown, capitalised and empty symbols give "clear".
    // The SF icon is always the symbol unchanged.
    const Case cases[] = {
        {"cloud.sun", "cloudy2"},          {"cloud.moon", "cloudy2night"},   {"cloud.sun.rain", "shower3"},
        {"sun.max", "clear"},              {"moon.stars", "clearnight"},     {"moon", "clearnight"},
        {"cloud.rain", "shower3"},         {"cloud.heavyrain", "shower3"},   {"cloud.snow", "snow"},
        {"cloud.sleet", "sleet"},          {"wind", "wind"},                 {"cloud.fog", "fog"},
        {"cloud", "overcast"},             {"cloud.drizzle", "overcast"},    {"tornado", "clear"},
        {"Rain", "clear"},                 {"", "clear"},
        // Storms pick the stormy background, ahead of the rain rule.
        {"cloud.bolt.rain", "tstorm1"},    {"cloud.bolt", "tstorm1"},        {"cloud.sun.bolt", "tstorm1"},
    };
    for (const auto& test : cases) {
        const auto data = withCurrent(current({}, {}, {}, {}, test.symbol));
        EXPECT_EQ(data.currentLegacyIcon(), test.legacy) << test.symbol;
        EXPECT_EQ(data.currentSFIcon(), test.symbol);
    }
    // Without a symbol, the SF icon falls back to "sun.max" and the legacy icon to "clear".
    EXPECT_EQ(withCurrent(current()).currentSFIcon(), "sun.max");
    EXPECT_EQ(withCurrent(current()).currentLegacyIcon(), "clear");
}

TEST(WeatherDataGetters, PercentagesDoNotLoseAPointToRounding) {
    struct Case {
        double fraction;
        int percent;
    };
    // In doubles, 0.57 × 100 is just under 57, so plain truncation would give 56, yet 57 is
    // expected. At the same time 0.999 must give 99, not 100. NaN and 1e300 give 0. Humidity and
    // minutely precipitation follow the same rule.
    const Case cases[] = {{0.57, 57}, {0.29, 29}, {0.58, 58}, {0.0, 0}, {1.0, 100}, {0.999, 99}, {nan, 0}, {1e300, 0}};
    for (const auto& test : cases) {
        EXPECT_EQ(withCurrent(current({}, test.fraction)).currentHumidity(), test.percent) << test.fraction;
        // A minutely part with a single point whose probability is the fraction. `precipChance`
        // reads it.
        WeatherResponse response{0, 0, {}, WeatherResponse::Minutely{{}, {{Date(0), test.fraction, {}}}}, {}, {}};
        EXPECT_EQ(WeatherData(Units::metric, "", response).precipChance(), test.percent) << test.fraction;
    }
}

TEST(WeatherDataGetters, FallbacksWithoutForecastParts) {
    const WeatherData empty(Units::metric, "N/A", WeatherResponse{});
    EXPECT_EQ(empty.currentTemperature(), 0);
    EXPECT_EQ(empty.currentFeelsLikeTemperature(), 0);
    EXPECT_EQ(empty.todayMaxTemperature(), 0);
    EXPECT_EQ(empty.todayMinTemperature(), 0);
    EXPECT_EQ(empty.currentHumidity(), 0);
    EXPECT_EQ(empty.precipChance(), 0);
    EXPECT_EQ(empty.currentWindDirection(), "↑");
    EXPECT_EQ(empty.currentDate(), "N/A");
    EXPECT_EQ(empty.minutelySummary(), "");

    // Minutely and daily parts that are present but empty fall back just as absent ones do.
    const WeatherData emptyDays(Units::metric, "", WeatherResponse{0, 0, {}, WeatherResponse::Minutely{{}, {}}, {},
                                                                   WeatherResponse::Daily{}});
    EXPECT_EQ(emptyDays.todayMaxTemperature(), 0);
    EXPECT_EQ(emptyDays.precipChance(), 0);
    EXPECT_EQ(emptyDays.minutelySummary(), "");

    // Only the date, a zero probability, a low of 50 °F and a high of 212 °F are given. In metric
    // they convert to 10 and 100.
    WeatherResponse::Daily::DailyData today{Date(0), {}, {}, {}, {}, {}, 0, {}, {}, {}, 50, 212};
    const WeatherData days(Units::metric, "", WeatherResponse{0, 0, {}, {}, {}, WeatherResponse::Daily{{today}}});
    EXPECT_EQ(days.todayMaxTemperature(), 100);
    EXPECT_EQ(days.todayMinTemperature(), 10);
}

TEST(WeatherDataGetters, CurrentDateInTheDevicesZoneAndLocale) {
    const auto data = withCurrent({Date::fromTimeIntervalSince1970(1797359400), {}, {}, {}, {}, {}, {}});
    // The expected text assumes the process's zone and locale are the test's.
    EXPECT_EQ(data.currentDate(), "Dec 15, 2026, 10:30 AM");
}

TEST_F(StorageTest, SettingUnitsWritesThePreferenceOnlyWhenTheyChange) {
    WeatherData data(Units::metric, "Paris", WeatherResponse{});
    // The write happens only when the new units differ from the object's own units, whatever is
    // stored. Setting imperial again leaves a stored 7 untouched, while switching to metric writes
    // 0.
    data.setUnits(Units::metric);
    EXPECT_FALSE(groupSuite().object("tempScale"));
    data.setUnits(Units::imperial);
    EXPECT_EQ(groupSuite().object("tempScale"), foundation::PropertyList(1));
    (void)groupSuite().set("tempScale", 7);
    data.setUnits(Units::imperial);
    EXPECT_EQ(groupSuite().integer("tempScale"), 7);
    data.setUnits(Units::metric);
    EXPECT_EQ(groupSuite().integer("tempScale"), 0);

    // Neither construction nor decoding writes it.
    (void)groupSuite().removeObject("tempScale");
    (void)foundation::JSONDecoder{}.decode<WeatherData>(
        std::string_view(R"({"units":1,"city":"x","response":{"latitude":0,"longitude":0}})"));
    EXPECT_FALSE(groupSuite().object("tempScale"));
}

TEST(WeatherDataJSON, FormAndStrictness) {
    const auto text = foundation::JSONEncoder{}.encode(WeatherData(Units::imperial, "Paris", WeatherResponse{1, 2, {}, {}, {}, {}}));
    ASSERT_TRUE(text);
    // Keys come out in the order units, city, response, MIN_DISTANCE. Units are written as 0 or 1,
    // and coordinates as decimals. Empty response parts are left out.
    EXPECT_EQ(*text, R"({"units":1,"city":"Paris","response":{"latitude":1.0,"longitude":2.0},"MIN_DISTANCE":2000})");

    struct Case {
        const char* json;
        bool readable;
    };
    // Units must be the integer 0 or 1. City must be a string. Units, city and response are all
    // required. MIN_DISTANCE is optional and ignored on reading, even when it is not a number.
    const Case cases[] = {
        {R"({"units":0,"city":"x","response":{"latitude":0,"longitude":0}})", true},
        {R"({"units":1,"city":"x","response":{"latitude":0,"longitude":0},"MIN_DISTANCE":"far"})", true},
        {R"({"units":2,"city":"x","response":{"latitude":0,"longitude":0}})", false},
        {R"({"units":0.5,"city":"x","response":{"latitude":0,"longitude":0}})", false},
        {R"({"city":"x","response":{"latitude":0,"longitude":0}})", false},
        {R"({"units":0,"response":{"latitude":0,"longitude":0}})", false},
        {R"({"units":0,"city":"x"})", false},
        {R"({"units":0,"city":7,"response":{"latitude":0,"longitude":0}})", false},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(foundation::JSONDecoder{}.decode<WeatherData>(std::string_view(test.json)).hasValue(), test.readable)
            << test.json;
    }
}

TEST(WeatherDataUnits, RawValues) {
    // Only 0 and 1 map to units. Every other raw value, including negative ones, gives none.
    EXPECT_EQ(WeatherData::unitsFromRawValue(0), Units::metric);
    EXPECT_EQ(WeatherData::unitsFromRawValue(1), Units::imperial);
    EXPECT_EQ(WeatherData::unitsFromRawValue(2), std::nullopt);
    EXPECT_EQ(WeatherData::unitsFromRawValue(-1), std::nullopt);
}

TEST(WeatherDataSample, BuiltInForecastInBothUnits) {
    const auto imperial = WeatherData::getSample(Units::imperial);
    const auto metric = WeatherData::getSample(Units::metric);
    EXPECT_EQ(imperial.city(), "Los Angeles");
    EXPECT_EQ(imperial.units(), Units::imperial);
    EXPECT_EQ(imperial.currentTemperature(), 68);
    // 68 °F converts to exactly 20 °C, since (68 − 32) × 5/9 = 20.
    EXPECT_EQ(metric.currentTemperature(), 20);
    ASSERT_TRUE(imperial.response().currently);
    // The sample's dates are seconds since 1970.
    EXPECT_EQ(imperial.response().currently->time.description(), "2024-06-15 15:20:00 +0000");
    // The sample's 25 hourly points match what the widget test needs, and its daily entries yield
    // the full seven weekly rows.
    EXPECT_EQ(imperial.response().hourly->data.size(), 25u);
    EXPECT_EQ(imperial.weeklyData().size(), 7u);
}

} // namespace
