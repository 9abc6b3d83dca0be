/*
 * Holds the process-wide date formatters, each built once in a static initialiser.
 * `updateFormatters` moves the three day formatters to a forecast's zone. Because `dailyData`
 * groups hours by `dayNameFormatter` text, that zone also decides where one day's group ends.
 */
#include "Formatters.h"

#include <memory>
#include <string>

#include "foundation/TimeZone.h"
#include "stratocore/WeatherData.h"

namespace stratocore::detail {
const foundation::DateFormatter& currentDateFormatter() {
    static const auto formatter = [] {
        auto made = foundation::DateFormatter::create();
        // Medium date with short time, as shown by `currentDate`.
        made->setDateStyle(foundation::DateFormatter::Style::mediumStyle);
        made->setTimeStyle(foundation::DateFormatter::Style::shortStyle);
        return made;
    }();
    return *formatter;
}

foundation::DateFormatter& dayNameFormatter() {
    static const auto formatter = foundation::DateFormatter::withFormat("EEEE, MMM d");
    return *formatter;
}

foundation::DateFormatter& monthDayFormatter() {
    static const auto formatter = foundation::DateFormatter::withFormat("MMM d");
    return *formatter;
}

foundation::DateFormatter& shortWeekdayFormatter() {
    static const auto formatter = foundation::DateFormatter::withFormat("E");
    return *formatter;
}

const foundation::DateFormatter& widgetHourFormatter() {
    static const auto formatter = foundation::DateFormatter::withFormat("h a");
    return *formatter;
}

} // namespace stratocore::detail

namespace stratocore {

void WeatherData::updateFormatters(std::string_view id) {
    // An unknown name gives none, which puts the formatter back on the device's zone.
    const auto zone = foundation::TimeZone::named(id);
    // Only the day formatters follow the zone; `currentDateFormatter` and `widgetHourFormatter`
    // stay on the device's zone. The change is shared, so it affects every later string these
    // three produce anywhere in the process.
    for (auto* formatter : {&detail::dayNameFormatter(), &detail::monthDayFormatter(), &detail::shortWeekdayFormatter()}) {
        formatter->setTimeZone(zone);
    }
}

} // namespace stratocore
