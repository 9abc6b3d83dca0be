/*
 * Turns the daily forecast into up to seven rows of display text in the data's units, and builds
 * the title spanning their dates. Each day's record passes through makeWeeklyDatum, which relies
 * on shared formatters and conversions. weeklyDates builds the rows again and uses only the first
 * and last dates. sample gives a fixed example row that is created once.
 */
#include <cmath>
#include <string>

#include "Conversions.h"
#include "Formatters.h"
#include "foundation/NumberFormatting.h"
#include "foundation/Strings.h"
#include "stratocore/WeatherData.h"

namespace stratocore {
namespace {

using DailyData = WeatherResponse::Daily::DailyData;

constexpr std::size_t maximumWeeklyRows = 7;

// Amounts are held in inches. Imperial units show them with two decimals; other units multiply by
// 25.4 and show whole millimetres, so 1 in becomes 25.4 mm before formatting.
std::optional<std::string> amountText(const std::optional<double>& inches, WeatherData::Units units) {
    const bool imperial = units == WeatherData::Units::imperial;
    // The zero stands in only to initialise the constant; it is never shown, because the check
    // below returns none first.
    const double amount = inches ? (imperial ? *inches : *inches * 25.4) : 0;
    // An amount with no number to show is left out, like a missing one.
    if (!inches || !std::isfinite(amount)) {
        return std::nullopt;
    }
    return imperial ? foundation::formatFixed(amount, 2) + " in" : foundation::formatFixed(amount, 0) + " mm";
}

// The fields are positional. The icon falls back to "clear", the high temperature to "N/A" and the
// low one to an empty string. The twelfth field is always empty.
WeeklyDatum makeWeeklyDatum(const DailyData& day, WeatherData::Units units) {
    return {day.time,
            day.sunriseTime,
            day.sunsetTime,
            detail::dayNameFormatter().string(day.time),
            detail::shortWeekdayFormatter().string(day.time),
            day.icon.value_or("clear"),
            detail::temperatureText(day.temperatureMax, units, "N/A"),
            detail::temperatureText(day.temperatureMin, units, ""),
            std::to_string(detail::percent(day.precipProbability)),
            amountText(day.precipAccumulation, units),
            detail::rowWindText(day.windSpeed, day.windBearing, units),
            "",
            day.precipType,
            day.moonPhase};
}

// Month and day text from the shared formatter, in capitals.
std::string titleDate(foundation::Date date) {
    return foundation::uppercased(detail::monthDayFormatter().string(date));
}

} // namespace

// The row is built on the first call only, from the time of that call. Every caller gets the same
// instance, so a change to it is seen by all of them.
WeeklyDatum& WeeklyDatum::sample() {
    static WeeklyDatum example = [] {
        const auto now = foundation::Date::now();
        return WeeklyDatum{now,   now,     now,     now.description(), detail::shortWeekdayFormatter().string(now),
                           "clear", "98",  "77",    "33",              "12 in",
                           "55 km/h", "This is a test. Let's do this!", "Rain", "Waxing gibbous"};
    }();
    return example;
}

// With no daily section there are no rows. Otherwise the days are taken in their stored order and
// cut off at seven, so a ten-day forecast gives seven rows.
std::vector<WeeklyDatum> WeatherData::weeklyData() const {
    std::vector<WeeklyDatum> rows;
    if (!response_.daily) {
        return rows;
    }
    for (const auto& day : response_.daily->data) {
        if (rows.size() == maximumWeeklyRows) {
            break;
        }
        rows.push_back(makeWeeklyDatum(day, units_));
    }
    return rows;
}

// This builds every row only to read two dates. A single row gives the same date on both sides of
// the dash.
std::string WeatherData::weeklyDates() const {
    const auto rows = weeklyData();
    if (rows.empty()) {
        return "";
    }
    return titleDate(rows.front().date) + " - " + titleDate(rows.back().date);
}

} // namespace stratocore
