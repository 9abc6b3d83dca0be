#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "services/weather/WeatherService.h"

namespace weather {

/// A weather service for tests that answers what the test scripted, logs every query and lets the test
/// decide when each kind of query completes.
///
///     auto service = ScriptedWeatherService::create();
///     service->setHourly(someForecast);
///     service->hold(ScriptedWeatherService::QueryKind::current); // current() now blocks...
///     // ... start work on other threads, wait with waitUntilPending(...), then:
///     service->release(ScriptedWeatherService::QueryKind::current);
///
/// A kind without a scripted answer fails with a `WeatherServiceError` (`unreachable`). All members are
/// safe to call from any thread.
class ScriptedWeatherService final : public WeatherService {
public:
    /// The five queries of `WeatherService`.
    enum class QueryKind { current, minute, hourly, daily, attribution };

    /// One query as it was made: its kind and, except for the attribution, its location.
    struct Query {
        QueryKind kind = QueryKind::current;
        std::optional<Location> location;

        friend bool operator==(const Query&, const Query&) = default;
    };

    /// A service with nothing scripted, nothing held and an empty log.
    static std::shared_ptr<ScriptedWeatherService> create();

    /// The answers later queries of each kind return (success or failure).
    void setCurrent(foundation::Result<CurrentWeather> answer);
    void setMinute(foundation::Result<std::optional<Forecast<MinuteWeather>>> answer);
    void setHourly(foundation::Result<Forecast<HourWeather>> answer);
    void setDaily(foundation::Result<Forecast<DayWeather>> answer);
    void setAttribution(foundation::Result<WeatherAttribution> answer);

    /// Queries of `kind` wait this long (real time) before answering; zero by default.
    void setDelay(QueryKind kind, std::chrono::milliseconds delay);
    /// Queries of `kind` made from now on block until `release(kind)`.
    void hold(QueryKind kind);
    /// Lets every held query of `kind` answer and stops holding that kind.
    void release(QueryKind kind);
    /// Waits until at least `count` queries of `kind` are blocked by `hold`; false on timeout.
    bool waitUntilPending(QueryKind kind, int count, std::chrono::milliseconds timeout);

    /// Every query made so far, in the order they were made.
    std::vector<Query> queries() const;
    void clearQueries();

    // The queries of `WeatherService`: log, wait for the gate and delay, then give the scripted answer.
    [[nodiscard]] foundation::Result<CurrentWeather> current(Location location) override;
    [[nodiscard]] foundation::Result<std::optional<Forecast<MinuteWeather>>>
    minute(Location location) override;
    [[nodiscard]] foundation::Result<Forecast<HourWeather>> hourly(Location location) override;
    [[nodiscard]] foundation::Result<Forecast<DayWeather>> daily(Location location) override;
    [[nodiscard]] foundation::Result<WeatherAttribution> attribution() override;

private:
    struct Passkey {};

public:
    /// Use `create`.
    explicit ScriptedWeatherService(Passkey) {}

private:
    struct Gate {
        bool held = false;
        int pending = 0;
        std::uint64_t releases = 0;
        std::chrono::milliseconds delay{0};
    };

    /// Logs the query, then waits for its gate and delay.
    void begin(QueryKind kind, std::optional<Location> location);
    template <typename T>
    foundation::Result<T> answer(const std::optional<foundation::Result<T>>& scripted) const;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Query> queries_;
    std::map<QueryKind, Gate> gates_;
    std::optional<foundation::Result<CurrentWeather>> current_;
    std::optional<foundation::Result<std::optional<Forecast<MinuteWeather>>>> minute_;
    std::optional<foundation::Result<Forecast<HourWeather>>> hourly_;
    std::optional<foundation::Result<Forecast<DayWeather>>> daily_;
    std::optional<foundation::Result<WeatherAttribution>> attribution_;
};

} // namespace weather
