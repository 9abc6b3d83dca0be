#pragma once

#include <optional>
#include <string>

#include "foundation/Date.h"

namespace stratocore {

/// One hour row of the hour-by-hour page, ready to show. Built by `WeatherData::dailyData()` in the
/// data's units; applications read its fields and never build one.
///
///     for (const auto& day : data.dailyData().data)
///         for (const DailyDatum& hour : day) show(hour.dayShort, hour.temperature, hour.windSpeed);
struct DailyDatum {
    /// The sunrise or sunset that falls inside the hour before this row.
    struct SunStatus {
        enum class Kind { sunset, sunrise };

        Kind kind = Kind::sunrise;
        foundation::Date date;

        [[nodiscard]] static SunStatus sunrise(foundation::Date date) { return {Kind::sunrise, date}; }
        [[nodiscard]] static SunStatus sunset(foundation::Date date) { return {Kind::sunset, date}; }
        /// "sunrise" or "sunset".
        [[nodiscard]] std::string description() const;

        friend bool operator==(const SunStatus&, const SunStatus&) = default;
    };

    foundation::Date date;
    /// "EEEE, MMM d" ("Tuesday, Dec 15"); also the key rows are grouped by.
    std::string day;
    /// "E" ("Tue").
    std::string dayShort;
    std::string iconName;
    /// Whole degrees; "N/A" when the hour has no temperature.
    std::string temperature;
    /// Whole degrees; "" when missing.
    std::string feelsLike;
    /// Percent without the sign; "N/A" when missing.
    std::string precipitation;
    /// "16 km/h →"; "" when the hour has no wind speed.
    std::string windSpeed;
    std::optional<SunStatus> sunStatus;

    /// A fixed example row, made on first use; main thread only. Nothing in the product reads it.
    [[nodiscard]] static DailyDatum& sample();

    friend bool operator==(const DailyDatum&, const DailyDatum&) = default;
};

} // namespace stratocore
