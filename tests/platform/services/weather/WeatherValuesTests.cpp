/*
 * Checks the small weather value types. It covers the display texts and symbol names of moon
 * phases, precipitation kinds and conditions, and how an angle in any unit or range maps to one of
 * sixteen compass points. It also covers how a raw UV value is rounded and categorised, and how a
 * forecast stores, indexes and iterates its entries.
 */
#include <cmath>
#include <tuple>

#include <gtest/gtest.h>

#include "services/weather/CompassDirection.h"
#include "services/weather/Forecast.h"
#include "services/weather/HourWeather.h"
#include "services/weather/MinuteWeather.h"
#include "services/weather/MoonPhase.h"
#include "services/weather/Precipitation.h"
#include "services/weather/UVIndex.h"
#include "services/weather/WeatherCondition.h"

using foundation::Angle;
using foundation::UnitAngle;
using weather::CompassDirection;

TEST(WeatherValues, DescriptionsAreTheTextsTheScreensShow) {
    using weather::MoonPhase;
    using weather::Precipitation;
    const std::pair<MoonPhase, const char*> phases[] = {
        {MoonPhase::newMoon, "New Moon"},
        {MoonPhase::waxingCrescent, "Waxing Crescent"},
        {MoonPhase::firstQuarter, "First Quarter"},
        {MoonPhase::waxingGibbous, "Waxing Gibbous"},
        {MoonPhase::full, "Full Moon"},
        {MoonPhase::waningGibbous, "Waning Gibbous"},
        {MoonPhase::lastQuarter, "Last Quarter"},
        {MoonPhase::waningCrescent, "Waning Crescent"},
    };
    for (const auto& [phase, text] : phases) {
        EXPECT_EQ(description(phase), text);
    }
    EXPECT_EQ(symbolName(MoonPhase::lastQuarter), "moonphase.last.quarter");
    EXPECT_EQ(symbolName(MoonPhase::newMoon), "moonphase.new.moon");
    const std::pair<Precipitation, const char*> kinds[] = {
        {Precipitation::none, "none"}, {Precipitation::hail, "hail"},   {Precipitation::mixed, "wintry mix"},
        {Precipitation::rain, "rain"}, {Precipitation::sleet, "sleet"}, {Precipitation::snow, "snow"},
    };
    for (const auto& [kind, text] : kinds) {
        EXPECT_EQ(description(kind), text);
    }
    EXPECT_EQ(description(weather::WeatherCondition::mostlyClear), "Mostly Clear");
    EXPECT_EQ(description(weather::WeatherCondition::undefined), "Unknown");
}

TEST(WeatherValues, CompassPointsAreSectorsCentredOnTheirPoint) {
    // Each point covers 22.5 degrees centred on it, so north spans from 348.75 up to, but not
    // including, 11.25. The lower edge belongs to a sector and the upper edge to the next one.
    // Angles outside 0 to 360 wrap, so -90 gives west and 765 gives the same point as 45.
    const std::pair<double, CompassDirection> cases[] = {
        {0, CompassDirection::north},
        {11.24, CompassDirection::north},
        {11.25, CompassDirection::northNortheast},
        {348.75, CompassDirection::north},
        {348.74, CompassDirection::northNorthwest},
        {90, CompassDirection::east},
        {247, CompassDirection::westSouthwest},
        {180, CompassDirection::south},
        {360, CompassDirection::north},
        {-90, CompassDirection::west},
        {720 + 45, CompassDirection::northeast},
    };
    for (const auto& [degrees, point] : cases) {
        EXPECT_EQ(weather::compassDirection(Angle{degrees, UnitAngle::degrees}), point) << degrees;
    }
    // Pi radians is 180 degrees, so the unit is converted before the sector is chosen.
    EXPECT_EQ(weather::compassDirection(Angle{3.14159265358979, UnitAngle::radians}),
              CompassDirection::south);
    EXPECT_EQ(abbreviation(CompassDirection::westSouthwest), "WSW");
    EXPECT_EQ(description(CompassDirection::northNortheast), "North-Northeast");
}

TEST(WeatherValues, UVIndexRoundsAndCategorises) {
    using Category = weather::UVIndex::ExposureCategory;
    // Values round half up to a whole index (2.49 gives 2, 2.5 gives 3), and the category follows
    // the rounded index: 0 to 2 low, 3 to 5 moderate, 6 and 7 high, 8 to 10 very high, 11 and
    // above extreme. Negative and NaN input both give index 0 and low.
    const std::tuple<double, int, Category> cases[] = {
        {0, 0, Category::low},      {2.49, 2, Category::low},         {2.5, 3, Category::moderate},
        {5, 5, Category::moderate}, {6, 6, Category::high},           {7.4, 7, Category::high},
        {8, 8, Category::veryHigh}, {10, 10, Category::veryHigh},     {11, 11, Category::extreme},
        {-1, 0, Category::low},     {std::nan(""), 0, Category::low},
    };
    for (const auto& [value, index, category] : cases) {
        const auto uv = weather::UVIndex::fromValue(value);
        EXPECT_EQ(uv.value, index) << value;
        EXPECT_EQ(uv.category, category) << value;
    }
}

TEST(WeatherValues, ForecastIsAnOrderedIterableValue) {
    weather::HourWeather first, second;
    first.date = foundation::Date(0);
    second.date = foundation::Date(3600);
    const weather::Forecast<weather::HourWeather> hours({first, second});
    ASSERT_EQ(hours.size(), 2u);
    EXPECT_EQ(hours[1].date, foundation::Date(3600));
    std::vector<double> dates;
    for (const auto& hour : hours) {
        // Dates count seconds from the reference date, so Date(3600) reads back as 3600.
        dates.push_back(hour.date.timeIntervalSinceReferenceDate());
    }
    EXPECT_EQ(dates, (std::vector<double>{0, 3600}));
    EXPECT_TRUE(weather::Forecast<weather::HourWeather>().empty());
    // Indexing past the end stops the process with a message containing "out of range" instead of
    // returning a default entry.
    EXPECT_DEATH((void)hours[2], "out of range");
    // A minute forecast can carry a summary text even when it has no entries.
    const weather::Forecast<weather::MinuteWeather> minutes({}, "No precipitation for the next hour.");
    EXPECT_EQ(minutes.summary(), "No precipitation for the next hour.");
}
