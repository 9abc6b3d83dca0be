/*
 * Builds the hourly page. `dailyData` walks the hourly forecast in order and turns each hour into
 * a display row with `makeDailyDatum`. It groups consecutive rows by their day-name text and marks
 * a row with any sunrise or sunset that fell since the previous hour, taking the sun times from
 * the matching row of `weeklyData`. All text is made in `units_` at the time of the call.
 */
#include <string>

#include "Conversions.h"
#include "Formatters.h"
#include "stratocore/WeatherData.h"

namespace stratocore {
namespace {

using HourlyData = WeatherResponse::Hourly::HourlyData;

DailyDatum makeDailyDatum(const HourlyData& hour, std::optional<DailyDatum::SunStatus> sunStatus,
                          WeatherData::Units units) {
    // The initialiser follows DailyDatum's field order: date, day name, short weekday, icon
    // ("clear" when absent), temperature ("N/A"), feels-like (""), rain percent ("N/A"), wind
    // text, sun status.
    return {hour.time,
            detail::dayNameFormatter().string(hour.time),
            detail::shortWeekdayFormatter().string(hour.time),
            hour.icon.value_or("clear"),
            detail::temperatureText(hour.temperature, units, "N/A"),
            detail::temperatureText(hour.apparentTemperature, units, ""),
            hour.precipProbability ? std::to_string(detail::percent(*hour.precipProbability)) : "N/A",
            detail::rowWindText(hour.windSpeed, hour.windBearing, units),
            sunStatus};
}

// The sunrise or sunset of `day` strictly between the previous hour and this one; sunrise wins a tie.
std::optional<DailyDatum::SunStatus> sunEvent(const WeeklyDatum& day, foundation::Date previous, foundation::Date hour) {
    // A day with only one of its two times gives no event at all.
    if (!day.sunrise || !day.sunset) {
        return std::nullopt;
    }
    // The comparisons are strict. With hours at 6:00 and 7:00 and sunrise exactly at 6:00, the
    // 6:00 row fails `previous < sunrise` for the step before it, and the 7:00 row also fails it,
    // because previous is then 6:00.
    if (previous < *day.sunrise && *day.sunrise < hour) {
        return DailyDatum::SunStatus::sunrise(*day.sunrise);
    }
    if (previous < *day.sunset && *day.sunset < hour) {
        return DailyDatum::SunStatus::sunset(*day.sunset);
    }
    return std::nullopt;
}

} // namespace

std::string DailyDatum::SunStatus::description() const {
    return kind == Kind::sunrise ? "sunrise" : "sunset";
}

DailyDatum& DailyDatum::sample() {
    // The row is built once, from the clock at first use. Its day fields hold `Date::description`,
    // not formatter text.
    static DailyDatum example = [] {
        const auto now = foundation::Date::now();
        return DailyDatum{now, now.description(), now.description(), "clear", "98", "97", "33", "55 km/h", std::nullopt};
    }();
    return example;
}

WeatherData::DailyRows WeatherData::dailyData() const {
    const auto& now = response_.currently;
    // The starting day name comes from the current conditions' time, or from the clock when there
    // are none. Hours carrying this name fill the first group.
    std::string currentDay = detail::dayNameFormatter().string(now ? now->time : foundation::Date::now());
    if (!response_.hourly) {
        return {};
    }
    const auto week = weeklyData();
    // When the week's first row is not named as today, its second row is taken as today's, for the
    // sun times.
    std::size_t dayIndex = !week.empty() && week.front().day != currentDay ? 1 : 0;

    DailyRows rows;
    std::vector<DailyDatum> group;
    std::optional<foundation::Date> previousHour;
    for (const auto& hour : response_.hourly->data) {
        std::optional<DailyDatum::SunStatus> sun;
        // There is no sun event for the first hour, which has nothing before it, or once the days
        // run past the last weekly row.
        if (previousHour && dayIndex < week.size()) {
            sun = sunEvent(week[dayIndex], *previousHour, hour.time);
        }
        auto row = makeDailyDatum(hour, sun, units_);
        previousHour = row.date;
        if (row.day == currentDay) {
            group.push_back(std::move(row));
            continue;
        }
        // A new day closes the current group even when it is empty (the first hour after midnight).
        rows.data.push_back(std::move(group));
        currentDay = row.day;
        group = {std::move(row)};
        // The weekly row advances one step per change of day name, so the sun times checked move
        // with the hours' days.
        ++dayIndex;
    }
    // A group is empty here only when there were no hours at all. However, `rows.data[0]` can be
    // an empty group when the first hour already falls on the next day.
    if (!group.empty()) {
        rows.data.push_back(std::move(group));
    }
    return rows;
}

} // namespace stratocore
