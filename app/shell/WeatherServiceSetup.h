#pragma once

namespace device {
class DeviceState;
}

namespace vayuna {

/// Installs the process's weather service from what the device was started with, before anything asks
/// for weather: with `--weather-endpoint` the Open-Meteo client at that base URL; otherwise the default
/// service stays; with `--weather sample` the recorded sample answers every query.
void installWeatherService(const device::DeviceState& device);

} // namespace vayuna
