/*
 * Process-wide hour and time formatters, and the step that moves them and the framework's day
 * formatters into a forecast's time zone.
 */
#include "shell/Formatters.h"

#include <memory>
#include <string>

#include "foundation/TimeZone.h"
#include "stratocore/WeatherData.h"

namespace vayuna {

foundation::DateFormatter& hourFormatter() {
    // Built once on the first call; later calls return the same formatter, so a zone set on it
    // stays.
    static const auto formatter = foundation::DateFormatter::withFormat("h a");
    return *formatter;
}

foundation::DateFormatter& timeFormatter() {
    static const auto formatter = foundation::DateFormatter::withFormat("h:mm a");
    return *formatter;
}

void setFormatterTimeZones(std::string_view identifier) {
    const auto zone = foundation::TimeZone::named(identifier);
    hourFormatter().setTimeZone(zone);
    timeFormatter().setTimeZone(zone);
}

void applyForecastTimeZone(const stratocore::WeatherData& data) {
    const auto zone = data.timeZoneIdentifier().value_or(foundation::TimeZone::current().identifier());
    setFormatterTimeZones(zone);
    stratocore::WeatherData::updateFormatters(zone);
}

} // namespace vayuna
