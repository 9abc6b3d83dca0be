/*
 * Provides shared test support. A storage fixture clears the framework's stored keys around each
 * test. A minimal WeatherData builder covers history entries. A fake weather service serves canned
 * answers, can fail chosen queries, logs every query it passes, and can block all queries for one
 * latitude until they are released. `InstalledService` makes the fake the process-wide service for
 * the lifetime of one object, so code under test reaches it through `WeatherService::setShared`.
 */
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/UserDefaults.h"
#include "services/weather/WeatherService.h"
#include "stratocore/DataPersistor.h"
#include "stratocore/WeatherData.h"

namespace stratocore_test {

using stratocore::WeatherData;
using stratocore::WeatherResponse;
using Units = stratocore::WeatherData::Units;

/// The app-group suite the library uses (opened by the library on first use).
inline foundation::UserDefaults& groupSuite() {
    (void)stratocore::DataPersistor::preferredUnits();
    // `suite` is looked up only after the preferredUnits call, which is the step that makes the
    // library open the group suite.
    return *foundation::UserDefaults::suite(stratocore::DataPersistor::appGroupIdentifier());
}

/// Every test starts from empty framework storage.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    // Only the listed keys are removed, from the group suite. "cityChosen" is also removed from
    // the standard defaults. Results are discarded, so clearing a key that is absent is harmless.
    // A new stored key has to be added to this list, or it will leak between tests.
    static void clear() {
        for (const char* key : {"tempScale", "cityChosen", "cityChosenCoordinates", "recentPicks", "appLaunched",
                                "previousWeatherData"}) {
            (void)groupSuite().removeObject(key);
        }
        (void)foundation::UserDefaults::standard()->removeObject("cityChosen");
    }
};

// The response carries only coordinates. Tests use the latitude to tell entries apart, for example
// after reloading history.
inline WeatherData entry(std::string city, double latitude = 0, double longitude = 0, Units units = Units::imperial) {
    return WeatherData(units, std::move(city), WeatherResponse{latitude, longitude, {}, {}, {}, {}});
}

/// Which query of the weather service was made, in order.
enum class Query { current, minute, hourly, daily };

/// A weather service with canned answers and failures per query, a log of the queries made, and gates
/// that hold the answers for one latitude until released.
class FakeWeatherService final : public weather::WeatherService {
public:
    // Each answer field is returned by value on every call, so a test sets it before starting a
    // request.
    weather::CurrentWeather currentAnswer;
    std::optional<weather::Forecast<weather::MinuteWeather>> minuteAnswer;
    weather::Forecast<weather::HourWeather> hourlyAnswer;
    weather::Forecast<weather::DayWeather> dailyAnswer;
    // When a query has an entry here, that error is returned instead of the answer. The check
    // happens after the gate and the log, so failed queries still appear in `log()`.
    std::map<Query, foundation::ErrorPtr> failures;

    foundation::Result<weather::CurrentWeather> current(weather::Location location) override {
        if (auto error = record(Query::current, location)) return error;
        return currentAnswer;
    }
    foundation::Result<std::optional<weather::Forecast<weather::MinuteWeather>>> minute(weather::Location location) override {
        if (auto error = record(Query::minute, location)) return error;
        return minuteAnswer;
    }
    foundation::Result<weather::Forecast<weather::HourWeather>> hourly(weather::Location location) override {
        if (auto error = record(Query::hourly, location)) return error;
        return hourlyAnswer;
    }
    foundation::Result<weather::Forecast<weather::DayWeather>> daily(weather::Location location) override {
        if (auto error = record(Query::daily, location)) return error;
        return dailyAnswer;
    }
    // Attribution bypasses `record`, so it is never held and never logged.
    foundation::Result<weather::WeatherAttribution> attribution() override { return weather::WeatherAttribution{}; }

    // Returns a copy taken under the lock, so the caller can read it while queries continue on
    // other threads.
    std::vector<Query> log() const {
        std::lock_guard lock(mutex_);
        return log_;
    }
    /// Answers for `latitude` wait until `release(latitude)`.
    void hold(double latitude) {
        std::lock_guard lock(mutex_);
        held_[latitude] = true;
    }
    // The flag is cleared in its own scope so the mutex is unlocked before `notify_all`. The woken
    // waiters then recheck their latitude's flag.
    void release(double latitude) {
        {
            std::lock_guard lock(mutex_);
            held_[latitude] = false;
        }
        changed_.notify_all();
    }

private:
    // The gate, the log entry and the failure lookup all happen under one lock, so the log order
    // is the order in which queries passed their gate. `held_[...]` inserts false for a latitude
    // never held, so such queries pass at once. Latitudes are matched as exact double keys.
    foundation::ErrorPtr record(Query query, weather::Location location) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !held_[location.latitude]; });
        log_.push_back(query);
        const auto failure = failures.find(query);
        return failure == failures.end() ? nullptr : failure->second;
    }

    // The mutex is mutable so the const `log()` can lock it.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Query> log_;
    std::map<double, bool> held_;
};

/// Installs a fake as the process's weather service for a test's lifetime.
class InstalledService {
public:
    InstalledService() { weather::WeatherService::setShared(service_); }
    // Resets the shared service to null, so no later test reaches this fake.
    ~InstalledService() { weather::WeatherService::setShared(nullptr); }
    FakeWeatherService& operator*() { return *service_; }
    FakeWeatherService* operator->() { return service_.get(); }
    // Hands out shared ownership, so the fake can outlive this installer if a caller keeps the
    // pointer.
    std::shared_ptr<FakeWeatherService> get() { return service_; }

private:
    std::shared_ptr<FakeWeatherService> service_ = std::make_shared<FakeWeatherService>();
};

} // namespace stratocore_test
