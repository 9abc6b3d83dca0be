#pragma once

#include <string_view>

#include "foundation/DateFormatter.h"

namespace vayuna {

/// The hour rows' shared formatters, made on first use and kept for the life of the process. Both start
/// in the device's locale and zone; only `setFormatterTimeZones` changes their zone. Main thread.
///
///     vayuna::setFormatterTimeZones(foundation::TimeZone::current().identifier());
///     vayuna::timeFormatter().string(sunrise); // "6:42 AM"

/// "h a" ("7 PM").
foundation::DateFormatter& hourFormatter();
/// "h:mm a" ("6:42 AM").
foundation::DateFormatter& timeFormatter();

/// Puts both formatters in the zone named `identifier`. A name that no zone has resets them to no zone,
/// so that they follow the device's zone again, rather than leaving them in the previous city's.
void setFormatterTimeZones(std::string_view identifier);

} // namespace vayuna
