/*
 * Exercises the scripted weather service used as a test double. It answers each query with
 * whatever was set for that kind and logs every query with its location. It can also hold a kind
 * until released, delay its answers, and serve several threads at once. The last test covers the
 * process-wide shared service, which falls back to an Open-Meteo service when none is installed.
 */
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "services/weather/OpenMeteoWeatherService.h"
#include "services/weather/ScriptedWeatherService.h"
#include "services/weather/WeatherServiceError.h"

using weather::Location;
using weather::ScriptedWeatherService;
using Kind = ScriptedWeatherService::QueryKind;
using namespace std::chrono_literals;

namespace {

const Location paris{48.85, 2.35};
const Location quito{-0.18, -78.47};

// Builds a current-weather value whose only set field is the temperature in degrees Celsius.
weather::CurrentWeather currentAt(double celsius) {
    weather::CurrentWeather weather;
    weather.temperature = {celsius, foundation::UnitTemperature::celsius};
    return weather;
}

} // namespace

TEST(ScriptedWeatherService, AnswersWhatWasScriptedAndLogsEveryQuery) {
    auto service = ScriptedWeatherService::create();
    service->setCurrent(currentAt(21));
    // An empty optional scripts a successful minute answer that holds no forecast, as distinct
    // from a failure.
    service->setMinute(std::optional<weather::Forecast<weather::MinuteWeather>>());
    const auto failure =
        weather::WeatherServiceError::make(weather::WeatherServiceError::Code::rateLimited, "Busy.");
    service->setHourly(failure);
    service->setAttribution(weather::OpenMeteoWeatherService::openMeteoAttribution());

    EXPECT_EQ(service->current(paris)->temperature.value, 21);
    const auto minutes = service->minute(paris);
    ASSERT_TRUE(minutes);
    EXPECT_FALSE(minutes->has_value());
    EXPECT_EQ(service->hourly(quito).error(), failure) << "the very error object travels unchanged";
    // Daily was never scripted, so it fails with an error in the "weather" domain instead of
    // returning an empty forecast.
    const auto unscripted = service->daily(quito);
    ASSERT_FALSE(unscripted);
    EXPECT_EQ(unscripted.error()->domain(), "weather");
    EXPECT_EQ(service->attribution()->serviceName, "Open-Meteo");

    // The attribution query has no location, so it is logged with nullopt. The log keeps call
    // order.
    const std::vector<ScriptedWeatherService::Query> expected{
        {Kind::current, paris},
        {Kind::minute, paris},
        {Kind::hourly, quito},
        {Kind::daily, quito},
        {Kind::attribution, std::nullopt},
    };
    EXPECT_EQ(service->queries(), expected);
    service->clearQueries();
    EXPECT_TRUE(service->queries().empty());
}

TEST(ScriptedWeatherService, AHeldQueryFinishesAfterALaterOneWhenReleased) {
    auto service = ScriptedWeatherService::create();
    service->setCurrent(currentAt(5));
    service->setDaily(weather::Forecast<weather::DayWeather>());
    // While current is held, a current query blocks inside the service until release is called.
    service->hold(Kind::current);

    std::mutex mutex;
    std::vector<Kind> finished;
    auto record = [&](Kind kind) {
        std::lock_guard lock(mutex);
        finished.push_back(kind);
    };
    std::thread first([&] {
        EXPECT_TRUE(service->current(paris));
        record(Kind::current);
    });
    // Waits up to five seconds for one current query to be blocked, so the second thread starts
    // only after the first is parked.
    ASSERT_TRUE(service->waitUntilPending(Kind::current, 1, 5s));
    std::thread second([&] {
        EXPECT_TRUE(service->daily(quito));
        record(Kind::daily);
    });
    // Joining second before the release proves that daily is not held back by the held current
    // query.
    second.join();
    service->release(Kind::current);
    first.join();
    EXPECT_EQ(finished, (std::vector<Kind>{Kind::daily, Kind::current}));
    // After release, a new current query would not block, so none can become pending and the short
    // wait times out.
    EXPECT_FALSE(service->waitUntilPending(Kind::current, 1, 10ms)) << "released kinds no longer hold";
}

TEST(ScriptedWeatherService, DelaysAnswersAndServesManyThreadsAtOnce) {
    auto service = ScriptedWeatherService::create();
    service->setCurrent(currentAt(12));
    // Each current answer waits 50 ms before returning.
    service->setDelay(Kind::current, 50ms);
    std::atomic<int> answered{0};
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            if (service->current({static_cast<double>(i), 0})) {
                ++answered;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(answered.load(), 8);
    // Every thread is delayed by 50 ms, so the total elapsed time must be at least that.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 50ms);
    // One log entry per thread shows that no query was lost under concurrent access.
    EXPECT_EQ(service->queries().size(), 8u);
}

TEST(WeatherServiceShared, ReturnsTheInstalledServiceOrTheOpenMeteoDefault) {
    auto scripted = ScriptedWeatherService::create();
    weather::WeatherService::setShared(scripted);
    EXPECT_EQ(weather::WeatherService::shared(), scripted);
    // Clearing the installed service makes shared() build the default on its next call.
    weather::WeatherService::setShared(nullptr);
    const auto fallback = weather::WeatherService::shared();
    const auto* openMeteo = dynamic_cast<const weather::OpenMeteoWeatherService*>(fallback.get());
    ASSERT_NE(openMeteo, nullptr);
    EXPECT_EQ(openMeteo->settings().baseURL, "https://api.open-meteo.com");
    // The shared service is process-wide, so this default stays installed for any later test in
    // the same run.
    EXPECT_EQ(weather::WeatherService::shared(), fallback) << "created once";
}
