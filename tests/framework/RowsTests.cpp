/*
 * Tests the row builders of WeatherData: hourly rows grouped by day, with sunrise and sunset
 * marks; weekly rows and their date range; widget items; and the fixed sample rows. The helpers
 * build a WeatherData from a current time, a list of hour times that all carry the same canned
 * values, and a list of daily entries. `local` places times relative to the test day's midnight.
 * `marks` flattens the grouped rows so that a single vector comparison checks where every mark
 * fell. Day names depend on the process zone and on the zone last given to `updateFormatters`,
 * which one test changes.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StratocoreTestSupport.h"
#include "stratocore/WeatherData.h"

namespace {

using namespace stratocore_test;
using foundation::Date;
using HourlyData = WeatherResponse::Hourly::HourlyData;
using DailyData = WeatherResponse::Daily::DailyData;
using SunStatus = stratocore::DailyDatum::SunStatus;

// Local midnight of 2026-12-15 in Los Angeles (the test zone), and a local clock time on a day after it.
const Date dec15 = Date::fromTimeIntervalSince1970(1797321600);
// Adds whole days of 86400 s and fractional hours of 3600 s, so local(0, 6 + 20 / 60.0) is 22800 s
// after midnight. A negative day, as in local(-1, 0), reaches back before the test day.
Date local(int day, double hours) {
    return dec15.addingTimeInterval(day * 86400.0 + hours * 3600.0);
}

// Every hourly row gets identical values. In metric, RowTexts shows them as temperature 10,
// feels-like 5, precipitation 29 and wind "16 km/h →".
HourlyData hour(Date time) {
    return {time, "cloud", 0.29, 50, 41, 10, 90};
}

// Sunrise and sunset are optional and default to none, because the mark rule needs both. The last
// two values are Fahrenheit extremes: 32 and 212 show as "0" and "100" in metric.
DailyData day(Date time, std::optional<Date> sunrise = {}, std::optional<Date> sunset = {}) {
    return {time, "sun.max", sunrise, sunset, "Full Moon", 0.5, 0.29, "rain", 10, 90, 32, 212};
}

// `now` is the only field of the current conditions that is set. The grouping treats its day as
// the first day, so it decides which group each hour lands in. Minutely data is left out, and the
// coordinates are zero.
WeatherData forecast(Date now, std::vector<Date> hours, std::vector<DailyData> days, Units units = Units::metric) {
    WeatherResponse::Hourly hourly;
    for (const auto time : hours) {
        hourly.data.push_back(hour(time));
    }
    return WeatherData(units, "Paris",
                       WeatherResponse{0, 0, WeatherResponse::Currently{now, {}, {}, {}, {}, {}, {}}, {}, hourly,
                                       WeatherResponse::Daily{std::move(days)}});
}

// Groups are walked in order and rows within them in order. While every hour falls into some
// group, index i of the result therefore belongs to the i-th hour passed to `forecast`.
std::vector<std::optional<SunStatus>> marks(const WeatherData& data) {
    std::vector<std::optional<SunStatus>> result;
    for (const auto& group : data.dailyData().data) {
        for (const auto& row : group) {
            result.push_back(row.sunStatus);
        }
    }
    return result;
}

// The hours are 05, 06, 07, 16 and 17. The first case puts sunrise at 06:20, so it lands on index
// 2 (07:00), and sunset at 16:30, so it lands on index 4 (17:00).
TEST(HourlyRows, SunMarksFallOnTheFirstHourAfterTheEventStrictly) {
    const std::vector<Date> hours{local(0, 5), local(0, 6), local(0, 7), local(0, 16), local(0, 17)};
    const auto sunrise = SunStatus::sunrise(local(0, 6 + 20 / 60.0));
    const auto sunset = SunStatus::sunset(local(0, 16.5));
    struct Case {
        const char* name;
        std::vector<DailyData> days;
        std::vector<std::optional<SunStatus>> expected;
    };
    // The cases show several rules. An event exactly on a row's time marks nothing. The first row
    // is never marked, although a 05:30 event still marks 06:00. Two events inside one interval
    // keep only the sunrise. A day without a sunset gets no sunrise mark either. The daily entry
    // is matched by date, not by position.
    const Case cases[] = {
        {"sunrise 06:20, sunset 16:30", {day(dec15, sunrise.date, sunset.date)}, {{}, {}, sunrise, {}, sunset}},
        {"events exactly on the hour", {day(dec15, local(0, 6), local(0, 16))}, {{}, {}, {}, {}, {}}},
        {"first row never marked", {day(dec15, local(0, 4), local(0, 5.5))}, {{}, SunStatus::sunset(local(0, 5.5)), {}, {}, {}}},
        {"both in one hour: sunrise wins", {day(dec15, local(0, 16.2), local(0, 16.4))},
         {{}, {}, {}, {}, SunStatus::sunrise(local(0, 16.2))}},
        {"no sunset, no marks at all", {day(dec15, sunrise.date, {})}, {{}, {}, {}, {}, {}}},
        {"no weekly rows", {}, {{}, {}, {}, {}, {}}},
        // The week starts yesterday, so today's hours use the second row.
        {"week starting yesterday", {day(local(-1, 0), local(-1, 6.5), local(-1, 16.5)), day(dec15, sunrise.date, sunset.date)},
         {{}, {}, sunrise, {}, sunset}},
    };
    for (const auto& test : cases) {
        // A current time of 04:30 is before every hour, so all five rows share one group and line
        // up with `expected`.
        EXPECT_EQ(marks(forecast(local(0, 4.5), hours, test.days)), test.expected) << test.name;
    }
    EXPECT_EQ(sunrise.description(), "sunrise");
    EXPECT_EQ(sunset.description(), "sunset");
}

// At 23:58 no hour remains on the current day. Its group is still created, but empty, so the
// groups run from the current day through the last hour's day.
TEST(HourlyRows, GroupedByDayWithAnEmptyFirstGroupAfterMidnight) {
    const auto data = forecast(local(0, 23 + 58 / 60.0), {local(1, 0), local(1, 1), local(2, 0)},
                               {day(dec15), day(local(1, 0)), day(local(2, 0))});
    const auto rows = data.dailyData();
    ASSERT_EQ(rows.data.size(), 3u);
    EXPECT_TRUE(rows.data[0].empty());
    ASSERT_EQ(rows.data[1].size(), 2u);
    EXPECT_EQ(rows.data[1][0].day, "Wednesday, Dec 16");
    EXPECT_EQ(rows.data[1][1].dayShort, "Wed");
    ASSERT_EQ(rows.data[2].size(), 1u);
    EXPECT_EQ(rows.data[2][0].day, "Thursday, Dec 17");
    // No minutely or daily summary is given, so no summaries are produced.
    EXPECT_TRUE(rows.summaries.empty());

    // Grouping needs no daily entries at all. Two hours on the current day give one group of two
    // rows.
    const auto sameDay = forecast(local(0, 4), {local(0, 5), local(0, 6)}, {}).dailyData();
    ASSERT_EQ(sameDay.data.size(), 1u);
    EXPECT_EQ(sameDay.data[0].size(), 2u);
}

TEST(HourlyRows, NoHoursGiveNoGroups) {
    // Without hourly data, no groups are made, even when a daily entry exists. The second check
    // uses a response with no parts at all.
    EXPECT_TRUE(forecast(local(0, 4), {}, {day(dec15)}).dailyData().data.empty());
    EXPECT_TRUE(WeatherData(Units::metric, "", WeatherResponse{}).dailyData().data.empty());
}

TEST(HourlyRows, RowTexts) {
    auto data = forecast(local(0, 4), {local(0, 5)}, {});
    const auto row = data.dailyData().data.at(0).at(0);
    EXPECT_EQ(row.date, local(0, 5));
    EXPECT_EQ(row.iconName, "cloud");
    EXPECT_EQ(row.temperature, "10");
    EXPECT_EQ(row.feelsLike, "5");
    EXPECT_EQ(row.precipitation, "29");
    EXPECT_EQ(row.windSpeed, "16 km/h →");

    // With a current time, so the rows' day is the test's and not the wall clock's.
    WeatherResponse bare{0,
                         0,
                         WeatherResponse::Currently{local(0, 4), {}, {}, {}, {}, {}, {}},
                         {},
                         WeatherResponse::Hourly{{HourlyData{local(0, 5), {}, {}, {}, {}, {}, {}},
                                                  HourlyData{local(0, 6), {}, {}, {}, {}, 10, {}}}},
                         {}};
    // Missing values fall back as follows: icon "clear", temperature and precipitation "N/A",
    // feels-like and wind "". With a speed of 10 but no bearing, the wind text keeps its trailing
    // space and has no arrow. The current-conditions getter instead shows "↑" when the bearing is
    // missing.
    const auto rows = WeatherData(Units::imperial, "", bare).dailyData();
    ASSERT_EQ(rows.data.size(), 1u);
    const auto& missing = rows.data[0][0];
    EXPECT_EQ(missing.iconName, "clear");
    EXPECT_EQ(missing.temperature, "N/A");
    EXPECT_EQ(missing.feelsLike, "");
    EXPECT_EQ(missing.precipitation, "N/A");
    EXPECT_EQ(missing.windSpeed, "");
    EXPECT_EQ(rows.data[0][1].windSpeed, "10 mph ");
}

// Ten daily entries are cut down to the first seven, so the last row is day 6. `weeklyDates` joins
// the dates of the first and last row.
TEST(WeeklyRows, SevenRowsFromTenDaysAndTheirDateRange) {
    std::vector<DailyData> days;
    for (int index = 0; index < 10; ++index) {
        days.push_back(day(local(index, 0)));
    }
    const auto data = forecast(local(0, 4), {}, days);
    const auto rows = data.weeklyData();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows.back().date, local(6, 0));
    EXPECT_EQ(data.weeklyDates(), "DEC 15 - DEC 21");

    // A single row gives the same date on both sides of the range. A response with no daily part,
    // and one with an empty daily list, both give no rows and, in the first case, an empty range.
    EXPECT_EQ(forecast(local(0, 4), {}, {day(dec15)}).weeklyDates(), "DEC 15 - DEC 15");
    const WeatherData none(Units::metric, "", WeatherResponse{});
    EXPECT_TRUE(none.weeklyData().empty());
    EXPECT_EQ(none.weeklyDates(), "");
    EXPECT_TRUE(forecast(local(0, 4), {}, {}).weeklyData().empty());
}

TEST(WeeklyRows, RowTextsInBothUnits) {
    struct Case {
        std::optional<double> inches;
        Units units;
        std::optional<std::string> amount;
    };
    // Accumulation is given in inches. Imperial prints two decimals. Metric converts at 25.4 mm
    // per inch and rounds to the nearest whole number: 0.254 gives 6.45 and prints "6 mm", 0.5
    // gives 12.7 and prints "13 mm". NaN gives no amount, and so does 1e308, whose product
    // overflows.
    const Case cases[] = {
        {0.254, Units::imperial, "0.25 in"}, {0.254, Units::metric, "6 mm"}, {0.5, Units::metric, "13 mm"},
        {0.0, Units::metric, "0 mm"},        {{}, Units::metric, {}},
        {std::numeric_limits<double>::quiet_NaN(), Units::imperial, {}}, {1e308, Units::metric, {}},
    };
    for (const auto& test : cases) {
        auto entry = day(dec15, local(0, 7), local(0, 17));
        entry.precipAccumulation = test.inches;
        const auto row = forecast(local(0, 4), {}, {entry}, test.units).weeklyData().at(0);
        EXPECT_EQ(row.precipitationAmount, test.amount);
    }
    const auto metric = forecast(local(0, 4), {}, {day(dec15, local(0, 7), local(0, 17))}).weeklyData().at(0);
    EXPECT_EQ(metric.day, "Tuesday, Dec 15");
    EXPECT_EQ(metric.dayShort, "Tue");
    EXPECT_EQ(metric.sunrise, local(0, 7));
    EXPECT_EQ(metric.sunset, local(0, 17));
    // 212 °F and 32 °F convert to "100" and "0". The 0.29 probability shows as "29".
    EXPECT_EQ(metric.temperatureMax, "100");
    EXPECT_EQ(metric.temperatureMin, "0");
    EXPECT_EQ(metric.precipitationProbability, "29");
    EXPECT_EQ(metric.windSpeed, "16 km/h →");
    EXPECT_EQ(metric.summary, "");
    EXPECT_EQ(metric.precipType, "rain");
    EXPECT_EQ(metric.moon, "Full Moon");

    // Apart from the date, only the precipitation probability (0) is filled in, so each optional
    // weekly field shows its fallback.
    const WeatherResponse bare{0, 0, {}, {}, {}, WeatherResponse::Daily{{DailyData{dec15, {}, {}, {}, {}, {}, 0, {}, {}, {}, {}, {}}}}};
    const auto missing = WeatherData(Units::imperial, "", bare).weeklyData().at(0);
    EXPECT_EQ(missing.temperatureMax, "N/A");
    EXPECT_EQ(missing.temperatureMin, "");
    EXPECT_EQ(missing.iconName, "clear");
    EXPECT_EQ(missing.windSpeed, "");
    EXPECT_FALSE(missing.sunrise || missing.precipType || missing.moon);
}

// `updateFormatters` is process-wide state. It moves the zone used for day names and for the
// weekly range. An unrecognised zone name brings back the names the test started with.
TEST(WeeklyRows, DayNamesFollowTheZoneOfUpdateFormatters) {
    // 07:30 UTC on Dec 15 is still Dec 14 in Los Angeles.
    const auto data = forecast(local(0, 4), {}, {day(Date::fromTimeIntervalSince1970(1797319800))});
    EXPECT_EQ(data.weeklyData().at(0).day, "Monday, Dec 14");
    WeatherData::updateFormatters("Europe/Paris");
    EXPECT_EQ(data.weeklyData().at(0).day, "Tuesday, Dec 15");
    EXPECT_EQ(data.weeklyDates(), "DEC 15 - DEC 15");
    WeatherData::updateFormatters("Nowhere/Atlantis");
    EXPECT_EQ(data.weeklyData().at(0).day, "Monday, Dec 14");
    EXPECT_EQ(data.weeklyData().at(0).dayShort, "Mon");
}

// Items are taken at indexes 2, 4, 6, 8 and 10 of the hourly list, and no more than five are
// taken, even though 25 hours exist. Each item carries the icon, a whole-number precipitation
// percentage and the temperature in the data's units.
TEST(WidgetRows, EverySecondHourFromTheSecond) {
    std::vector<Date> hours;
    for (int index = 0; index < 25; ++index) {
        hours.push_back(local(0, index));
    }
    auto data = forecast(local(0, 0), hours, {});
    const auto [summary, items] = data.widgetSummaryAndObjects();
    EXPECT_EQ(summary, "");
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].time, "2 AM");
    EXPECT_EQ(items[4].time, "10 AM");
    EXPECT_EQ(items[0].icon, "cloud");
    EXPECT_EQ(items[0].precip, 29);
    EXPECT_EQ(items[0].temp, 10);

    // With a current time, so the rows' day is the test's and not the wall clock's.
    WeatherResponse bare{0, 0, WeatherResponse::Currently{local(0, 4), {}, {}, {}, {}, {}, {}}, {},
                         WeatherResponse::Hourly{}, {}};
    // With hours 0 to 3, only index 2 qualifies. Its empty fields give icon "clear" and no
    // precipitation or temperature.
    for (int index = 0; index < 4; ++index) {
        bare.hourly->data.push_back({local(0, index), {}, {}, {}, {}, {}, {}});
    }
    const auto shortList = WeatherData(Units::imperial, "", bare).widgetSummaryAndObjects().second;
    ASSERT_EQ(shortList.size(), 1u);
    EXPECT_EQ(shortList[0], (WeatherData::WidgetItem{"2 AM", "clear", std::nullopt, std::nullopt}));
    EXPECT_TRUE(WeatherData(Units::imperial, "", WeatherResponse{}).widgetSummaryAndObjects().second.empty());
}

TEST(SampleRows, FixedExamples) {
    // The samples are fixed values and do not depend on any forecast.
    EXPECT_EQ(stratocore::DailyDatum::sample().temperature, "98");
    EXPECT_EQ(stratocore::WeeklyDatum::sample().summary, "This is a test. Let's do this!");
    EXPECT_EQ(stratocore::WeeklyDatum::sample().precipitationAmount, "12 in");
}

} // namespace
