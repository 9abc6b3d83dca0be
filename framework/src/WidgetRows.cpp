/*
 * Picks the widget items from the hourly forecast: positions 2, 4, 6, 8 and 10 where they exist.
 * Each item has the hour text and an icon, defaulting to "clear". The chance and temperature are
 * set only when the hour has them. The summary is always empty.
 */
#include "Conversions.h"
#include "Formatters.h"
#include "stratocore/WeatherData.h"

namespace stratocore {

std::pair<std::string, std::vector<WeatherData::WidgetItem>> WeatherData::widgetSummaryAndObjects() const {
    std::vector<WidgetItem> items;
    if (!response_.hourly) {
        return {"", items};
    }
    const auto& hours = response_.hourly->data;
    // Every second hour from two hours on; a short forecast gives the items whose hours exist.
    for (std::size_t position = 2; position <= 10 && position < hours.size(); position += 2) {
        const auto& hour = hours[position];
        WidgetItem item{detail::widgetHourFormatter().string(hour.time), hour.icon.value_or("clear"), std::nullopt,
                        std::nullopt};
        if (hour.precipProbability) {
            item.precip = detail::percent(*hour.precipProbability);
        }
        if (hour.temperature) {
            item.temp = detail::convertTemperature(*hour.temperature, units_);
        }
        items.push_back(std::move(item));
    }
    return {"", items};
}

} // namespace stratocore
