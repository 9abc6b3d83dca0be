#pragma once

#include <string_view>

#include "foundation/DateFormatter.h"

namespace stratocore {
class WeatherData;
} // namespace stratocore

namespace vayuna {

/// The hour rows' shared formatters, made on first use and kept for the life of the process. Both start
/// in the device's locale and zone; only `setFormatterTimeZones` changes their zone. Main thread.
///
///     vayuna::applyForecastTimeZone(manager->data.get()); // after each update
///     vayuna::timeFormatter().string(sunrise); // "6:42 AM", in the forecast's place

/// "h a" ("7 PM").
foundation::DateFormatter& hourFormatter();
/// "h:mm a" ("6:42 AM").
foundation::DateFormatter& timeFormatter();

/// Puts both formatters in the zone named `identifier`. A name that no zone has resets them to no zone,
/// so that they follow the device's zone again, rather than leaving them in the previous city's.
void setFormatterTimeZones(std::string_view identifier);

/// Puts these two formatters and the framework's day formatters (`WeatherData::updateFormatters`) in the
/// forecast's own zone, so that a chosen city's days and hours are told by its calendar; in the device's
/// zone when the forecast names none. The "last updated" time is not among them: it is the user's own.
void applyForecastTimeZone(const stratocore::WeatherData& data);

} // namespace vayuna
