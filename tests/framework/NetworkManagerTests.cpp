/*
 * Exercises `NetworkManager::fetchWeather` against a fake weather service whose answers `answer`
 * builds from a few varying quantities. The tests check that stored numbers do not depend on the
 * units the service answered in. They check how fields map into the response, that queries run in
 * the order current, minute, hourly, daily, and that a missing minute forecast is tolerated. They
 * also check which time zone is kept, that the first failing query ends the fetch with that
 * query's error, and that each successful fetch appends one history entry.
 */
#include <gtest/gtest.h>

#include "NetworkManager.h"
#include "StratocoreTestSupport.h"
#include "WeatherHistory.h"
#include "support/TestEnvironment.h"

namespace {

using namespace stratocore_test;
using foundation::Date;
using foundation::UnitLength;
using foundation::UnitSpeed;
using foundation::UnitTemperature;
using stratocore::detail::NetworkManager;

using NetworkManagerTest = StorageTest;

// The only quantities that differ between cases; every other field of the answer is fixed by
// `answer`.
struct Inputs {
    foundation::Temperature temperature;
    foundation::Speed wind;
    foundation::Length amount;
};

// A service answer of one current, two minutes, two hours and one day, built from `inputs`.
void answer(FakeWeatherService& service, const Inputs& inputs) {
    weather::Wind wind;
    wind.speed = inputs.wind;
    wind.direction = {270, foundation::UnitAngle::degrees};
    weather::CurrentWeather now;
    // One test expects the console line `2001-01-01 00:16:40 +0000`, so `Date(1000)` here is 1000
    // s, or 16 min 40 s, after the start of 2001.
    now.date = Date(1000);
    now.symbolName = "cloud.rain";
    now.temperature = now.apparentTemperature = inputs.temperature;
    now.humidity = 0.57;
    now.wind = wind;
    service.currentAnswer = now;
    weather::MinuteWeather minute;
    minute.date = Date(1000);
    minute.precipitation = weather::Precipitation::rain;
    minute.precipitationChance = 0.29;
    // Two identical minutes, so the size checks and `data[0]` compare against the same values.
    service.minuteAnswer = weather::Forecast<weather::MinuteWeather>({minute, minute}, "Rain stopping in 30 min.");
    weather::HourWeather hour;
    hour.date = Date(3600);
    hour.symbolName = "cloud";
    hour.temperature = hour.apparentTemperature = inputs.temperature;
    hour.wind = wind;
    hour.precipitationChance = 0.5;
    // A copy that differs only in date, so checks on hour index 1 read this entry, at 7200.
    weather::HourWeather later = hour;
    later.date = Date(7200);
    service.hourlyAnswer = weather::Forecast<weather::HourWeather>({hour, later});
    weather::DayWeather day;
    // Sunrise is left unset here, and one test expects `sunriseTime` to stay empty.
    day.date = Date(0);
    day.symbolName = "sun.max";
    day.highTemperature = day.lowTemperature = inputs.temperature;
    day.precipitationAmount = inputs.amount;
    day.precipitation = weather::Precipitation::snow;
    day.precipitationChance = 0.25;
    day.sun.sunset = Date(50000);
    day.moon.phase = weather::MoonPhase::waxingGibbous;
    day.wind = wind;
    service.dailyAnswer = weather::Forecast<weather::DayWeather>({day});
}

TEST_F(NetworkManagerTest, MetricAndImperialAnswersStoreTheSameNumbers) {
    // Both inputs describe the same physical values: 0.44704 m/s is exactly 1 mph, 25.4 mm is 1
    // inch and 0 °C is 32 °F.
    const Inputs metric{{0, UnitTemperature::celsius}, {0.44704, UnitSpeed::metersPerSecond}, {25.4, UnitLength::millimeters}};
    const Inputs imperial{{32, UnitTemperature::fahrenheit}, {1, UnitSpeed::milesPerHour}, {1, UnitLength::inches}};
    for (const auto& inputs : {metric, imperial}) {
        FakeWeatherService service;
        answer(service, inputs);
        // `Units::metric` is passed even so, and the expected numbers are in °F, mph and inches,
        // so the requested units do not change what is stored.
        const auto result = NetworkManager::shared()->fetchWeather({48.85, 2.35}, "Paris", Units::metric, service);
        ASSERT_TRUE(result);
        const auto& response = result->response();
        EXPECT_EQ(response.currently->temperature, 32.0);
        EXPECT_EQ(response.currently->apparentTemperature, 32.0);
        // Speed and amount go through a factor that may not be exact in binary, so these use a
        // near-equality check while temperatures are compared exactly.
        EXPECT_DOUBLE_EQ(*response.currently->windSpeed, 1.0);
        EXPECT_EQ(response.currently->windBearing, 270.0);
        EXPECT_EQ(response.currently->humidity, 0.57);
        EXPECT_EQ(response.hourly->data.at(1).temperature, 32.0);
        EXPECT_DOUBLE_EQ(*response.hourly->data.at(1).windSpeed, 1.0);
        const auto& day = response.daily->data.at(0);
        EXPECT_DOUBLE_EQ(*day.precipAccumulation, 1.0);
        EXPECT_EQ(day.temperatureMax, 32.0);
        EXPECT_EQ(day.temperatureMin, 32.0);
    }
}

TEST_F(NetworkManagerTest, StoresEveryFieldAndAppendsOneEntry) {
    FakeWeatherService service;
    // 10 m/s is stored as about 22.37 mph (10 / 0.44704 ≈ 22.369).
    answer(service, {{10, UnitTemperature::celsius}, {10, UnitSpeed::metersPerSecond}, {0, UnitLength::millimeters}});
    const testing_support::ConsoleCapture console;
    // The padded city name is kept exactly as given, with no trimming.
    const auto result = NetworkManager::shared()->fetchWeather({48.85, 2.35}, " paris ", Units::imperial, service);
    ASSERT_TRUE(result);
    EXPECT_EQ(service.log(), (std::vector<Query>{Query::current, Query::minute, Query::hourly, Query::daily}));
    EXPECT_EQ(result->city(), " paris ");
    EXPECT_EQ(result->units(), Units::imperial);
    const auto& response = result->response();
    EXPECT_EQ(response.latitude, 48.85);
    EXPECT_EQ(response.longitude, 2.35);
    EXPECT_EQ(response.currently->time, Date(1000));
    EXPECT_EQ(response.currently->icon, "cloud.rain");
    EXPECT_NEAR(*response.currently->windSpeed, 22.37, 0.005);
    EXPECT_EQ(response.minutely->summary, "Rain stopping in 30 min.");
    ASSERT_EQ(response.minutely->data.size(), 2u);
    EXPECT_EQ(response.minutely->data[0], (WeatherResponse::Minutely::MinutelyData{Date(1000), 0.29, "rain"}));
    ASSERT_EQ(response.hourly->data.size(), 2u);
    EXPECT_EQ(response.hourly->data[1].time, Date(7200));
    EXPECT_EQ(response.hourly->data[1].icon, "cloud");
    EXPECT_EQ(response.hourly->data[1].precipProbability, 0.5);
    const auto& day = response.daily->data.at(0);
    EXPECT_EQ(day.sunriseTime, std::nullopt);
    EXPECT_EQ(day.sunsetTime, Date(50000));
    // The moon phase is stored as a spaced, capitalised name.
    EXPECT_EQ(day.moonPhase, "Waxing Gibbous");
    EXPECT_EQ(day.precipType, "snow");
    EXPECT_EQ(day.precipProbability, 0.25);
    EXPECT_EQ(day.icon, "sun.max");
    EXPECT_TRUE(console.contains("TIME: 2001-01-01 00:16:40 +0000"));

    // A history size of 1 means this single fetch appended exactly one entry, equal to the
    // returned data.
    const auto history = stratocore::detail::loadWeatherHistory();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.back(), *result);
}

TEST_F(NetworkManagerTest, NoMinuteForecastIsNotAFailure) {
    FakeWeatherService service;
    answer(service, {{10, UnitTemperature::celsius}, {1, UnitSpeed::metersPerSecond}, {0, UnitLength::millimeters}});
    // Without a minute answer the fetch still succeeds and `minutely` is simply left empty.
    service.minuteAnswer.reset();
    const auto result = NetworkManager::shared()->fetchWeather({1, 2}, "Nowhere", Units::metric, service);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->response().minutely);
    EXPECT_TRUE(result->response().hourly && result->response().daily);
}

// The day forecast's zone wins when present, otherwise the hour forecast's zone is kept. For
// example, Tokyo hourly with Paris daily keeps Paris.
TEST_F(NetworkManagerTest, TheForecastKeepsThePlacesTimeZone) {
    const struct {
        std::optional<std::string> hourly;
        std::optional<std::string> daily;
        std::optional<std::string> kept;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt},
        {"Europe/Paris", "Europe/Paris", "Europe/Paris"},
        {std::nullopt, "Europe/Paris", "Europe/Paris"},
        {"Asia/Tokyo", std::nullopt, "Asia/Tokyo"},
        // The days begin in the day forecast's zone.
        {"Asia/Tokyo", "Europe/Paris", "Europe/Paris"},
    };
    for (const auto& test : cases) {
        // Storage is cleared per case so the history check sees only this case's entry.
        clear();
        FakeWeatherService service;
        answer(service, {{10, UnitTemperature::celsius}, {1, UnitSpeed::metersPerSecond}, {0, UnitLength::millimeters}});
        service.hourlyAnswer.setTimeZoneIdentifier(test.hourly);
        service.dailyAnswer.setTimeZoneIdentifier(test.daily);
        const auto result = NetworkManager::shared()->fetchWeather({48.85, 2.35}, "Paris", Units::metric, service);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->timeZoneIdentifier(), test.kept) << test.kept.value_or("(none)");
        const auto history = stratocore::detail::loadWeatherHistory();
        ASSERT_EQ(history.size(), 1u);
        EXPECT_EQ(history.back().timeZoneIdentifier(), test.kept) << "stored with the entry";
    }
}

// In each case one query fails. The queries after it are never made, the service's own error is
// returned unchanged, its message is logged once, and nothing is saved to history.
TEST_F(NetworkManagerTest, StopsAtTheFirstFailureWithTheServicesOwnError) {
    struct Case {
        Query failing;
        std::vector<Query> made;
    };
    const Case cases[] = {
        {Query::current, {Query::current}},
        {Query::minute, {Query::current, Query::minute}},
        {Query::hourly, {Query::current, Query::minute, Query::hourly}},
        {Query::daily, {Query::current, Query::minute, Query::hourly, Query::daily}},
    };
    for (const auto& test : cases) {
        FakeWeatherService service;
        answer(service, {{10, UnitTemperature::celsius}, {1, UnitSpeed::metersPerSecond}, {0, UnitLength::millimeters}});
        // Built once per case so the returned error can be compared for equality with the injected
        // one.
        const auto error = foundation::SimpleError::make("weather", 3, "The weather service could not be reached.");
        service.failures[test.failing] = error;
        const testing_support::ConsoleCapture console;
        const auto result = NetworkManager::shared()->fetchWeather({1, 2}, "Paris", Units::metric, service);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), error);
        EXPECT_EQ(service.log(), test.made);
        EXPECT_EQ(console.lines(), (std::vector<std::string>{"The weather service could not be reached."}));
        EXPECT_TRUE(stratocore::detail::loadWeatherHistory().empty());
    }
}

// A plain test without the storage fixture; it only reads the values the shared manager reports.
TEST(NetworkManager, RemoteConfigValuesAreRecorded) {
    const auto client = NetworkManager::shared();
    EXPECT_EQ(client->weatherUpdateWidget(), 1200);
    EXPECT_EQ(client->weatherUpdateApp(), 600);
    EXPECT_EQ(client->widgetDisableLimit(), 1814400);
}

} // namespace
