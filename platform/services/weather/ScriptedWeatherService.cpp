/*
 * A test double for the weather queries whose answers, gating and delays are all set by the test.
 * Every query goes through begin, which logs it, blocks while its kind is held and then sleeps for
 * the kind's delay. answer then copies the scripted result, or a default unreachable error. One
 * mutex guards the log, the gates and the answers, and one condition variable wakes both held
 * queries and waitUntilPending.
 */
#include "services/weather/ScriptedWeatherService.h"

#include <thread>

#include "services/weather/WeatherServiceError.h"

namespace weather {

std::shared_ptr<ScriptedWeatherService> ScriptedWeatherService::create() {
    return std::make_shared<ScriptedWeatherService>(Passkey{});
}

void ScriptedWeatherService::setCurrent(foundation::Result<CurrentWeather> answer) {
    std::lock_guard lock(mutex_);
    current_ = std::move(answer);
}

void ScriptedWeatherService::setMinute(foundation::Result<std::optional<Forecast<MinuteWeather>>> answer) {
    std::lock_guard lock(mutex_);
    minute_ = std::move(answer);
}

void ScriptedWeatherService::setHourly(foundation::Result<Forecast<HourWeather>> answer) {
    std::lock_guard lock(mutex_);
    hourly_ = std::move(answer);
}

void ScriptedWeatherService::setDaily(foundation::Result<Forecast<DayWeather>> answer) {
    std::lock_guard lock(mutex_);
    daily_ = std::move(answer);
}

void ScriptedWeatherService::setAttribution(foundation::Result<WeatherAttribution> answer) {
    std::lock_guard lock(mutex_);
    attribution_ = std::move(answer);
}

void ScriptedWeatherService::setDelay(QueryKind kind, std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    // gates_[kind] creates a default gate on first use, so no kind needs setting up beforehand.
    gates_[kind].delay = delay;
}

void ScriptedWeatherService::hold(QueryKind kind) {
    std::lock_guard lock(mutex_);
    gates_[kind].held = true;
}

void ScriptedWeatherService::release(QueryKind kind) {
    {
        std::lock_guard lock(mutex_);
        auto& gate = gates_[kind];
        gate.held = false;
        ++gate.releases;
    }
    // Notified after the lock is released, so woken waiters can take it at once.
    changed_.notify_all();
}

bool ScriptedWeatherService::waitUntilPending(QueryKind kind, int count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Woken by begin when a query becomes pending; the predicate is rechecked after every wake, so
    // spurious or unrelated notifications do no harm.
    return changed_.wait_for(lock, timeout, [&] { return gates_[kind].pending >= count; });
}

std::vector<ScriptedWeatherService::Query> ScriptedWeatherService::queries() const {
    std::lock_guard lock(mutex_);
    return queries_;
}

void ScriptedWeatherService::clearQueries() {
    std::lock_guard lock(mutex_);
    queries_.clear();
}

void ScriptedWeatherService::begin(QueryKind kind, std::optional<Location> location) {
    std::chrono::milliseconds delay{0};
    {
        std::unique_lock lock(mutex_);
        // Logged before any waiting, so queries() already lists a query that is still held.
        queries_.push_back({kind, location});
        auto& gate = gates_[kind];
        if (gate.held) {
            // Released by the next `release(kind)`, even if the kind is held again right after.
            const auto releasesSeen = gate.releases;
            ++gate.pending;
            // Wakes waitUntilPending so a test can see that this query is now blocked.
            changed_.notify_all();
            changed_.wait(lock, [&] { return gates_[kind].releases != releasesSeen; });
            --gates_[kind].pending;
        }
        // The delay is read after any hold and slept outside the lock, so other queries and
        // setters are not blocked meanwhile.
        delay = gates_[kind].delay;
    }
    if (delay.count() > 0) {
        std::this_thread::sleep_for(delay);
    }
}

template <typename T>
foundation::Result<T>
ScriptedWeatherService::answer(const std::optional<foundation::Result<T>>& scripted) const {
    std::lock_guard lock(mutex_);
    if (scripted) {
        return *scripted;
    }
    return WeatherServiceError::make(WeatherServiceError::Code::unreachable,
                                     "The weather service could not be reached.");
}

foundation::Result<CurrentWeather> ScriptedWeatherService::current(Location location) {
    begin(QueryKind::current, location);
    // current_ is read only after begin returns, so an answer set while the query was held or
    // delayed is the one it gets.
    return answer(current_);
}

foundation::Result<std::optional<Forecast<MinuteWeather>>> ScriptedWeatherService::minute(Location location) {
    begin(QueryKind::minute, location);
    return answer(minute_);
}

foundation::Result<Forecast<HourWeather>> ScriptedWeatherService::hourly(Location location) {
    begin(QueryKind::hourly, location);
    return answer(hourly_);
}

foundation::Result<Forecast<DayWeather>> ScriptedWeatherService::daily(Location location) {
    begin(QueryKind::daily, location);
    return answer(daily_);
}

foundation::Result<WeatherAttribution> ScriptedWeatherService::attribution() {
    begin(QueryKind::attribution, std::nullopt);
    return answer(attribution_);
}

} // namespace weather
