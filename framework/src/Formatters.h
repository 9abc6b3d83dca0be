#pragma once

#include "foundation/DateFormatter.h"

namespace stratocore::detail {

// The five process-wide display formatters, each made once on first use (thread-safe) and kept for the
// life of the process. None sets a locale, so all follow the device's.

/// Medium date and short time; keeps the device's zone.
const foundation::DateFormatter& currentDateFormatter();
/// "EEEE, MMM d"; its zone follows `WeatherData::updateFormatters`.
foundation::DateFormatter& dayNameFormatter();
/// "MMM d"; zone as above.
foundation::DateFormatter& monthDayFormatter();
/// "E"; zone as above.
foundation::DateFormatter& shortWeekdayFormatter();
/// "h a"; keeps the device's zone.
const foundation::DateFormatter& widgetHourFormatter();

} // namespace stratocore::detail
