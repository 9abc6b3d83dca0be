/*
 * Holds the process-wide weather service behind a mutex and creates the Open-Meteo default on
 * first use. `weather` chains the four queries, stopping at the first failure.
 */
#include "services/weather/WeatherService.h"

#include <mutex>

#include "services/weather/OpenMeteoWeatherService.h"

namespace weather {
namespace {

struct SharedService {
    std::mutex mutex;
    std::shared_ptr<WeatherService> service;
};

// A function-local static, so it is built on the first call, and the language makes that first
// initialisation thread-safe.
SharedService& sharedService() {
    static SharedService shared;
    return shared;
}

} // namespace

std::shared_ptr<WeatherService> WeatherService::shared() {
    auto& shared = sharedService();
    std::lock_guard lock(shared.mutex);
    // Also true after `setShared(nullptr)`, which makes the next call build a fresh default.
    if (!shared.service) {
        shared.service = OpenMeteoWeatherService::create();
    }
    return shared.service;
}

Weather WeatherService::weather(Location location) {
    auto now = current(location);
    if (!now) {
        // `now` is itself the failed result, and its error fills the three later parts.
        return {now, now.error(), now.error(), now.error()};
    }
    auto minutes = minute(location);
    if (!minutes) {
        return {std::move(now), minutes.error(), minutes.error(), minutes.error()};
    }
    auto hours = hourly(location);
    if (!hours) {
        return {std::move(now), std::move(minutes), hours, hours.error()};
    }
    return {std::move(now), std::move(minutes), std::move(hours), daily(location)};
}

void WeatherService::setShared(std::shared_ptr<WeatherService> service) {
    auto& shared = sharedService();
    std::lock_guard lock(shared.mutex);
    shared.service = std::move(service);
}

} // namespace weather
