#include "services/weather/WeatherService.h"

#include <mutex>

#include "services/weather/OpenMeteoWeatherService.h"

namespace weather {
namespace {

struct SharedService {
    std::mutex mutex;
    std::shared_ptr<WeatherService> service;
};

SharedService& sharedService() {
    static SharedService shared;
    return shared;
}

} // namespace

std::shared_ptr<WeatherService> WeatherService::shared() {
    auto& shared = sharedService();
    std::lock_guard lock(shared.mutex);
    if (!shared.service) {
        shared.service = OpenMeteoWeatherService::create();
    }
    return shared.service;
}

void WeatherService::setShared(std::shared_ptr<WeatherService> service) {
    auto& shared = sharedService();
    std::lock_guard lock(shared.mutex);
    shared.service = std::move(service);
}

} // namespace weather
