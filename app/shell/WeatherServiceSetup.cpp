#include "shell/WeatherServiceSetup.h"

#include "device/DeviceState.h"
#include "foundation/Console.h"
#include "services/weather/OpenMeteoWeatherService.h"
#include "services/weather/WeatherService.h"

namespace vayuna {

void installWeatherService(const device::DeviceState& device) {
    if (device.weatherSource() == device::WeatherSource::sample) {
        // FIXME: install the service that answers from the recorded sample here once it exists.
        foundation::systemLog("--weather sample is not available yet; the default weather service answers.");
        return;
    }
    if (const auto endpoint = device.weatherEndpoint()) {
        weather::OpenMeteoWeatherService::Settings settings;
        settings.baseURL = *endpoint;
        weather::WeatherService::setShared(weather::OpenMeteoWeatherService::create(settings));
    }
}

} // namespace vayuna
