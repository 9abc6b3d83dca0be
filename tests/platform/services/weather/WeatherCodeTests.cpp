/*
 * Pins down how a numeric weather code maps to a condition, a precipitation kind and a symbol
 * name, by day and by night. It also checks how a wind speed turns otherwise clear or cloudy codes
 * into breezy or windy conditions.
 */
#include <optional>

#include <gtest/gtest.h>

#include "services/weather/WeatherCode.h"

using weather::interpretWeatherCode;
using weather::Precipitation;
using weather::WeatherCondition;

TEST(WeatherCode, MapsEveryCodeOpenMeteoSendsByDayAndByNight) {
    struct Case {
        int code;
        WeatherCondition dayCondition;
        WeatherCondition nightCondition;
        Precipitation precipitation;
        const char* daySymbol;
        const char* nightSymbol;
    };
    using C = WeatherCondition;
    using P = Precipitation;
    // Codes 80 and 85 are the only ones whose condition changes at night, and codes 0, 1, 2 and 80
    // the only ones whose symbol does. Codes outside the known set, such as 4, 100 and -1, give
    // undefined with a warning symbol and no precipitation.
    const Case cases[] = {
        {0, C::clear, C::clear, P::none, "sun.max", "moon.stars"},
        {1, C::mostlyClear, C::mostlyClear, P::none, "sun.max", "moon.stars"},
        {2, C::partlyCloudy, C::partlyCloudy, P::none, "cloud.sun", "cloud.moon"},
        {3, C::cloudy, C::cloudy, P::none, "cloud", "cloud"},
        {45, C::foggy, C::foggy, P::none, "cloud.fog", "cloud.fog"},
        {48, C::foggy, C::foggy, P::none, "cloud.fog", "cloud.fog"},
        {51, C::drizzle, C::drizzle, P::rain, "cloud.drizzle", "cloud.drizzle"},
        {53, C::drizzle, C::drizzle, P::rain, "cloud.drizzle", "cloud.drizzle"},
        {55, C::drizzle, C::drizzle, P::rain, "cloud.drizzle", "cloud.drizzle"},
        {56, C::freezingDrizzle, C::freezingDrizzle, P::sleet, "cloud.sleet", "cloud.sleet"},
        {57, C::freezingDrizzle, C::freezingDrizzle, P::sleet, "cloud.sleet", "cloud.sleet"},
        {61, C::rain, C::rain, P::rain, "cloud.rain", "cloud.rain"},
        {63, C::rain, C::rain, P::rain, "cloud.rain", "cloud.rain"},
        {65, C::heavyRain, C::heavyRain, P::rain, "cloud.heavyrain", "cloud.heavyrain"},
        {66, C::freezingRain, C::freezingRain, P::sleet, "cloud.sleet", "cloud.sleet"},
        {67, C::freezingRain, C::freezingRain, P::sleet, "cloud.sleet", "cloud.sleet"},
        {71, C::flurries, C::flurries, P::snow, "cloud.snow", "cloud.snow"},
        {73, C::snow, C::snow, P::snow, "cloud.snow", "cloud.snow"},
        {75, C::heavySnow, C::heavySnow, P::snow, "cloud.snow", "cloud.snow"},
        {77, C::snow, C::snow, P::snow, "cloud.snow", "cloud.snow"},
        {80, C::sunShowers, C::rain, P::rain, "cloud.sun.rain", "cloud.moon.rain"},
        {81, C::rain, C::rain, P::rain, "cloud.rain", "cloud.rain"},
        {82, C::heavyRain, C::heavyRain, P::rain, "cloud.heavyrain", "cloud.heavyrain"},
        {85, C::sunFlurries, C::flurries, P::snow, "cloud.snow", "cloud.snow"},
        {86, C::heavySnow, C::heavySnow, P::snow, "cloud.snow", "cloud.snow"},
        {95, C::thunderstorms, C::thunderstorms, P::rain, "cloud.bolt.rain", "cloud.bolt.rain"},
        {96, C::thunderstorms, C::thunderstorms, P::hail, "cloud.bolt.rain", "cloud.bolt.rain"},
        {99, C::strongStorms, C::strongStorms, P::hail, "cloud.hail", "cloud.hail"},
        {4, C::undefined, C::undefined, P::none, "exclamationmark.triangle", "exclamationmark.triangle"},
        {100, C::undefined, C::undefined, P::none, "exclamationmark.triangle", "exclamationmark.triangle"},
        {-1, C::undefined, C::undefined, P::none, "exclamationmark.triangle", "exclamationmark.triangle"},
    };
    // Each code is checked twice, with the day flag true and then false, against one precipitation
    // value that does not depend on the time of day.
    for (const auto& c : cases) {
        EXPECT_EQ(interpretWeatherCode(c.code, true),
                  (weather::WeatherCodeMeaning{c.dayCondition, c.precipitation, c.daySymbol}))
            << "code " << c.code;
        EXPECT_EQ(interpretWeatherCode(c.code, false),
                  (weather::WeatherCodeMeaning{c.nightCondition, c.precipitation, c.nightSymbol}))
            << "code " << c.code;
    }
    // A missing code behaves like an unknown one.
    EXPECT_EQ(interpretWeatherCode(std::nullopt, true).condition, C::undefined);
}

TEST(WeatherCode, WindTurnsOnlyClearOrCloudySkiesBreezyOrWindy) {
    struct Case {
        int code;
        double windKilometersPerHour;
        WeatherCondition condition;
        const char* symbol;
    };
    using C = WeatherCondition;
    // Clear skies become breezy at 29 km/h and windy at 50 km/h: 28.9 stays clear, 49.9 is breezy
    // and 50 is windy. Rain, fog and thunderstorm codes keep their condition and symbol at every
    // speed tested, up to 90 km/h.
    const Case cases[] = {
        {0, 28.9, C::clear, "moon.stars"}, {0, 29, C::breezy, "wind"},
        {2, 49.9, C::breezy, "wind"},      {3, 50, C::windy, "wind"},
        {1, 80, C::windy, "wind"},         {61, 60, C::rain, "cloud.rain"},
        {45, 35, C::foggy, "cloud.fog"},   {95, 90, C::thunderstorms, "cloud.bolt.rain"},
    };
    for (const auto& c : cases) {
        // Passing false means night, which is why the calm clear case expects the moon symbol.
        const auto meaning = interpretWeatherCode(c.code, false, c.windKilometersPerHour);
        EXPECT_EQ(meaning.condition, c.condition) << c.code << " at " << c.windKilometersPerHour;
        EXPECT_EQ(meaning.symbolName, c.symbol) << c.code << " at " << c.windKilometersPerHour;
    }
}
