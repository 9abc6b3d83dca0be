#pragma once

#include <optional>
#include <string>

#include "foundation/Date.h"

namespace stratocore {

/// One day row of the weekly page, ready to show. Built by `WeatherData::weeklyData()` in the data's
/// units; applications read its fields and never build one.
///
///     for (const WeeklyDatum& day : data.weeklyData()) show(day.dayShort, day.temperatureMax, day.temperatureMin);
struct WeeklyDatum {
    foundation::Date date;
    std::optional<foundation::Date> sunrise;
    std::optional<foundation::Date> sunset;
    /// "EEEE, MMM d".
    std::string day;
    /// "E".
    std::string dayShort;
    std::string iconName;
    /// Whole degrees; "N/A" when missing.
    std::string temperatureMax;
    /// Whole degrees; "" when missing.
    std::string temperatureMin;
    /// Percent without the sign.
    std::string precipitationProbability;
    /// "0.25 in" or "6 mm"; absent when the day has no amount.
    std::optional<std::string> precipitationAmount;
    std::string windSpeed;
    /// Always "" for rows built from a forecast.
    std::string summary;
    std::optional<std::string> precipType;
    std::optional<std::string> moon;

    /// A fixed example row, made on first use; main thread only. Nothing in the product reads it.
    [[nodiscard]] static WeeklyDatum& sample();

    friend bool operator==(const WeeklyDatum&, const WeeklyDatum&) = default;
};

} // namespace stratocore
