#pragma once

namespace device {
class DeviceState;
}

namespace vayuna {

/// Installs the process's weather service from what the device was started with, before anything asks
/// for weather: with `--weather-endpoint` the Open-Meteo client at that base URL; otherwise the default
/// service stays. `--weather sample` is not served yet: it logs that and the default service stays.
void installWeatherService(const device::DeviceState& device);

} // namespace vayuna
