#pragma once

namespace device {
class DeviceState;
}

namespace vayuna {

/// Installs the process's weather service from what the device was started with, before anything asks
/// for weather: with `--weather-endpoint` the Open-Meteo client at that base URL; otherwise the default
/// service stays. With `--weather sample` every query is answered from the framework's recorded sample
/// (`SampleWeatherService`), so the program runs offline.
void installWeatherService(const device::DeviceState& device);

} // namespace vayuna
