#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Date.h"
#include "foundation/TimeZone.h"
#include "shell/Formatters.h"
#include "stratocore/WeatherData.h"

namespace {

// 2026-12-15 18:30 UTC: 10:30 AM in Los Angeles (the tests' device zone), 3:30 AM the next day in Tokyo.
const foundation::Date instant = foundation::Date(819052200);

// The formatters are process-wide and other tests of the program move them, so each test starts from
// the device's zone too.
class FormatterTest : public ::testing::Test {
protected:
    FormatterTest() { reset(); }
    ~FormatterTest() override { reset(); }

    static void reset() {
        foundation::TimeZone::setCurrent(std::nullopt);
        vayuna::setFormatterTimeZones("");
        stratocore::WeatherData::updateFormatters("");
    }
};

foundation::Date utc(double secondsSince1970) {
    return foundation::Date::fromTimeIntervalSince1970(secondsSince1970);
}

// Paris at 8:30 PM on Tuesday, Dec 15 2026 (19:30 UTC): hours from 8 PM to 10 AM the next morning, the
// days of Dec 15 and 16 from Paris' midnights, and the sunrise of Dec 16 at 8:40 AM.
stratocore::WeatherData parisEvening(std::optional<std::string> zone) {
    using Response = stratocore::WeatherResponse;
    const double parisMidnight = 1797289200; // Dec 15, 00:00 in Paris, 23:00 UTC the day before
    Response response{48.8566, 2.3522, Response::Currently{utc(parisMidnight + 20.5 * 3600), "moon.stars", 41.0,
                                                            {}, {}, {}, {}},
                      {}, Response::Hourly{}, Response::Daily{}, std::move(zone)};
    for (int hour = 20; hour <= 34; ++hour) {
        response.hourly->data.push_back({utc(parisMidnight + hour * 3600.0), "moon.stars", 0.1, 40.0, {}, {}, {}});
    }
    for (int day = 0; day < 2; ++day) {
        const double midnight = parisMidnight + day * 86400.0;
        response.daily->data.push_back({utc(midnight), "cloud", utc(midnight + 8 * 3600 + 40 * 60),
                                        utc(midnight + 16 * 3600 + 55 * 60), {}, {}, 0.2, {}, {}, {}, 35.0, 45.0});
    }
    return {stratocore::WeatherData::Units::metric, "Paris, France", std::move(response)};
}

std::vector<std::string> sunMarks(const stratocore::WeatherData& data) {
    std::vector<std::string> marks;
    for (const auto& day : data.dailyData().data) {
        for (const auto& hour : day) {
            if (hour.sunStatus) {
                marks.push_back(hour.sunStatus->description() + " " + vayuna::timeFormatter().string(hour.sunStatus->date) +
                                " before " + vayuna::hourFormatter().string(hour.date));
            }
        }
    }
    return marks;
}

TEST_F(FormatterTest, BothFormattersStartInTheDeviceZoneWithTheirPatterns) {
    EXPECT_EQ(vayuna::hourFormatter().dateFormat(), "h a");
    EXPECT_EQ(vayuna::timeFormatter().dateFormat(), "h:mm a");
    EXPECT_EQ(vayuna::hourFormatter().string(instant), "10 AM");
    EXPECT_EQ(vayuna::timeFormatter().string(instant), "10:30 AM");
}

TEST_F(FormatterTest, AZoneNameMovesBothAndAnUnknownNameReturnsThemToTheDeviceZone) {
    vayuna::setFormatterTimeZones("Asia/Tokyo");
    EXPECT_EQ(vayuna::hourFormatter().string(instant), "3 AM");
    EXPECT_EQ(vayuna::timeFormatter().string(instant), "3:30 AM");

    // Not left on the previous city's zone, and not on some fallback zone such as GMT.
    for (const char* bad : {"Mars/Olympus_Mons", "", "../../etc/localtime"}) {
        SCOPED_TRACE(bad);
        vayuna::setFormatterTimeZones("Asia/Tokyo");
        vayuna::setFormatterTimeZones(bad);
        EXPECT_EQ(vayuna::hourFormatter().timeZone(), std::nullopt);
        EXPECT_EQ(vayuna::timeFormatter().timeZone(), std::nullopt);
        EXPECT_EQ(vayuna::timeFormatter().string(instant), "10:30 AM");
    }

    // With no zone of their own they follow the device when it moves.
    foundation::TimeZone::setCurrent(foundation::TimeZone::named("Europe/Paris"));
    EXPECT_EQ(vayuna::hourFormatter().string(instant), "7 PM");
    foundation::TimeZone::setCurrent(std::nullopt);
}

TEST_F(FormatterTest, AChosenCitysForecastIsToldByItsOwnCalendar) {
    foundation::TimeZone::setCurrent(foundation::TimeZone::gmt());
    const auto paris = parisEvening("Europe/Paris");

    // Told by the device's calendar, the week reads one day early and the sunrise has no day to fall in.
    vayuna::setFormatterTimeZones(foundation::TimeZone::current().identifier());
    stratocore::WeatherData::updateFormatters(foundation::TimeZone::current().identifier());
    ASSERT_EQ(paris.weeklyData().at(0).day, "Monday, Dec 14");
    ASSERT_TRUE(sunMarks(paris).empty());

    vayuna::applyForecastTimeZone(paris);
    EXPECT_EQ(paris.weeklyData().at(0).day, "Tuesday, Dec 15");
    EXPECT_EQ(paris.weeklyData().at(1).dayShort, "Wed");
    EXPECT_EQ(paris.weeklyDates(), "DEC 15 - DEC 16");
    const auto rows = paris.dailyData().data;
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].size(), 4u) << "8 PM to 11 PM are Paris' Tuesday";
    EXPECT_EQ(vayuna::hourFormatter().string(rows[0][0].date), "8 PM");
    EXPECT_EQ(rows[1].front().day, "Wednesday, Dec 16");
    EXPECT_EQ(vayuna::hourFormatter().string(rows[1].front().date), "12 AM");
    EXPECT_EQ(sunMarks(paris), std::vector<std::string>{"sunrise 8:40 AM before 9 AM"});
    // The user's own time stays the device's.
    EXPECT_EQ(paris.currentDate(), "Dec 15, 2026, 7:30 PM");
}

TEST_F(FormatterTest, AForecastWithoutAZoneIsToldByTheDevicesCalendar) {
    foundation::TimeZone::setCurrent(foundation::TimeZone::named("Asia/Tokyo"));
    vayuna::setFormatterTimeZones("Europe/Paris");
    stratocore::WeatherData::updateFormatters("Europe/Paris");
    const auto stored = parisEvening(std::nullopt);
    vayuna::applyForecastTimeZone(stored);
    EXPECT_EQ(vayuna::hourFormatter().timeZone(), foundation::TimeZone::named("Asia/Tokyo"));
    EXPECT_EQ(stored.weeklyData().at(0).day, "Tuesday, Dec 15"); // 8 AM in Tokyo
    EXPECT_EQ(vayuna::hourFormatter().string(stored.dailyData().data.at(0).at(0).date), "4 AM");
}

} // namespace
