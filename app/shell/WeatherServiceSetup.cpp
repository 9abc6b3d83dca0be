/*
 * Picks the process-wide weather service from the device's start-up state. A sample source takes
 * precedence and returns at once. Otherwise a client is built only when an endpoint is present.
 * With neither, the shared service is left as it was.
 */
#include "shell/WeatherServiceSetup.h"

#include "device/DeviceState.h"
#include "services/weather/OpenMeteoWeatherService.h"
#include "services/weather/WeatherService.h"
#include "shell/SampleWeatherService.h"

namespace vayuna {

void installWeatherService(const device::DeviceState& device) {
    if (device.weatherSource() == device::WeatherSource::sample) {
        weather::WeatherService::setShared(SampleWeatherService::create());
        return;
    }
    if (const auto endpoint = device.weatherEndpoint()) {
        weather::OpenMeteoWeatherService::Settings settings;
        settings.baseURL = *endpoint;
        weather::WeatherService::setShared(weather::OpenMeteoWeatherService::create(settings));
    }
}

} // namespace vayuna
