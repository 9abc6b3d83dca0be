#pragma once

namespace stratocore {

/// The kind of program asking for the weather. Requests behave the same for both.
///
///     manager->requestWeatherFor(lat, lon, city, InterfaceType::app, done);
enum class InterfaceType { app = 0, widget = 1 };

} // namespace stratocore
