/*
 * Checks SampleWeatherService once it is installed as the shared weather service. request asks a
 * Stratocore manager for a place's weather and runs the TestDriver until the callback fires, then
 * returns the delivered data. One test compares that data value by value with the bundled sample;
 * the other sets the device time zone and checks the first weekly day, the first hourly row and
 * the order of sunrise and sunset marks. Teardown resets the shared service, the current zone and
 * the formatter zones, and removes the stored keys, so no case leaks state into another.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dispatch/TestDriver.h"
#include "foundation/TimeZone.h"
#include "foundation/UserDefaults.h"
#include "services/weather/WeatherService.h"
#include "shell/Formatters.h"
#include "shell/SampleWeatherService.h"
#include "stratocore/DataPersistor.h"
#include "stratocore/Stratocore.h"

namespace {

using stratocore::WeatherData;
using Units = stratocore::WeatherData::Units;

// Dec 15 2026, 18:25 UTC.
constexpr double asked = 1797359100;

class SampleWeatherServiceTest : public ::testing::Test {
protected:
    SampleWeatherServiceTest() { weather::WeatherService::setShared(vayuna::SampleWeatherService::create()); }
    ~SampleWeatherServiceTest() override {
        weather::WeatherService::setShared(nullptr);
        foundation::TimeZone::setCurrent(std::nullopt);
        vayuna::setFormatterTimeZones("");
        WeatherData::updateFormatters("");
        const auto suite = foundation::UserDefaults::suite(stratocore::DataPersistor::appGroupIdentifier());
        // Both keys live in the app-group defaults suite, where requests may have written them.
        for (const char* key : {"previousWeatherData", "tempScale"}) {
            (void)suite->removeObject(key);
        }
    }

    // The weather for Berlin as the framework's request delivers it.
    static WeatherData request(dispatch::TestDriver& driver) {
        // The manager starts from placeholder data with nothing in it, so every value checked must
        // come from the request.
        const auto manager = stratocore::Stratocore::create(WeatherData(Units::imperial, "N/A", {}));
        std::optional<foundation::Result<WeatherData>> delivered;
        manager->requestWeatherFor(52.52, 13.41, "Berlin", stratocore::InterfaceType::app,
                                   [&](foundation::Result<WeatherData> result) { delivered.emplace(std::move(result)); });
        // The driver runs virtual time until the callback has fired or the bound of 30 is reached.
        EXPECT_TRUE(driver.runUntil([&] { return delivered.has_value(); }, 30));
        // Both delivery and success are checked.
        EXPECT_TRUE(delivered && *delivered);
        return **delivered;
    }
};

std::vector<std::string> sunMarks(const WeatherData& data) {
    std::vector<std::string> marks;
    for (const auto& day : data.dailyData().data) {
        for (const auto& hour : day) {
            if (hour.sunStatus) {
                // Each sun event is written as its description and its time through the app's time
                // formatter, in row order.
                marks.push_back(hour.sunStatus->description() + " " + vayuna::timeFormatter().string(hour.sunStatus->date));
            }
        }
    }
    return marks;
}

TEST_F(SampleWeatherServiceTest, TheRequestGetsTheSamplesValuesForTheAskedPlace) {
    // The driver's clock starts at the moment the comment above gives.
    dispatch::TestDriver driver(asked);
    const auto data = request(driver);
    const auto sample = WeatherData::getSample(Units::imperial).response();
    const auto& response = data.response();
    EXPECT_EQ(data.city(), "Berlin");
    EXPECT_EQ(response.latitude, 52.52);
    // The delivered data carries no zone identifier of its own, so the device zone decides the
    // rows.
    EXPECT_EQ(data.timeZoneIdentifier(), std::nullopt);
    EXPECT_EQ(response.currently->temperature, sample.currently->temperature);
    EXPECT_EQ(response.currently->icon, sample.currently->icon);
    EXPECT_DOUBLE_EQ(*response.currently->windSpeed, *sample.currently->windSpeed);
    EXPECT_EQ(response.minutely->summary, sample.minutely->summary);
    EXPECT_EQ(response.minutely->data.size(), sample.minutely->data.size());
    ASSERT_EQ(response.hourly->data.size(), sample.hourly->data.size());
    for (std::size_t index = 0; index < sample.hourly->data.size(); ++index) {
        EXPECT_EQ(response.hourly->data[index].temperature, sample.hourly->data[index].temperature) << index;
        EXPECT_EQ(response.hourly->data[index].icon, sample.hourly->data[index].icon) << index;
    }
    ASSERT_EQ(response.daily->data.size(), sample.daily->data.size());
    for (std::size_t index = 0; index < sample.daily->data.size(); ++index) {
        const auto& day = response.daily->data[index];
        const auto& recorded = sample.daily->data[index];
        EXPECT_EQ(day.temperatureMax, recorded.temperatureMax) << index;
        EXPECT_EQ(day.temperatureMin, recorded.temperatureMin) << index;
        EXPECT_EQ(day.moonPhase, recorded.moonPhase) << index;
        EXPECT_EQ(day.precipType, recorded.precipType) << index;
        EXPECT_NEAR(*day.precipAccumulation, *recorded.precipAccumulation, 1e-9) << index;
    }
    // The current temperature is compared against a sample in the data's own units.
    EXPECT_EQ(data.currentTemperature(), WeatherData::getSample(data.units()).currentTemperature());
}

TEST_F(SampleWeatherServiceTest, ItsRowsStartWithTheCurrentHourAndTodayOnTheDevicesClock) {
    const struct {
        const char* zone;
        const char* today;
        const char* firstHour;
        std::vector<std::string> marks;
    } cases[] = {
        {"America/Los_Angeles", "Tuesday, Dec 15", "10:00 AM", {"sunset 8:08 PM", "sunrise 5:41 AM"}},
        {"Asia/Tokyo", "Wednesday, Dec 16", "3:00 AM", {"sunrise 5:41 AM", "sunset 8:08 PM"}},
        // A half-hour zone, five minutes before midnight.
        {"Asia/Kolkata", "Tuesday, Dec 15", "11:00 PM", {"sunrise 5:41 AM", "sunset 8:08 PM"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.zone);
        // The zone is set before the driver and request, so the data is built on that clock;
        // applyForecastTimeZone then sets the formatters to match.
        foundation::TimeZone::setCurrent(foundation::TimeZone::named(test.zone));
        dispatch::TestDriver driver(asked);
        const auto data = request(driver);
        vayuna::applyForecastTimeZone(data);

        const auto week = data.weeklyData();
        ASSERT_EQ(week.size(), 7u);
        EXPECT_EQ(week[0].day, test.today);
        const auto rows = data.dailyData().data;
        ASSERT_FALSE(rows.empty());
        ASSERT_FALSE(rows[0].empty());
        EXPECT_EQ(rows[0].front().day, test.today);
        EXPECT_EQ(vayuna::timeFormatter().string(rows[0].front().date), test.firstHour);
        EXPECT_EQ(sunMarks(data), test.marks);
    }
}

} // namespace
