#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stratocore/DailyDatum.h"
#include "stratocore/WeatherResponse.h"
#include "stratocore/WeeklyDatum.h"

namespace foundation {
class KeyedEncoder;
class KeyedDecoder;
} // namespace foundation

namespace stratocore {

/// The display model: one stored forecast with the city it was fetched for and the preferred units.
///
/// A plain value. Every getter recomputes its ready-to-show value from the forecast at each read, in
/// `units()`, with a fixed fallback when the forecast lacks the value (0, "N/A", "" or a default name);
/// no getter fails, whatever numbers the forecast holds. Getters, `setUnits` and `updateFormatters` are
/// for the main thread.
///
///     const WeatherData& data = Stratocore::shared()->data.get();
///     label.setText(std::to_string(data.currentTemperature()) + "°");
///     wind.setText(data.currentWindSpeed()); // "16 km/h →"
class WeatherData {
public:
    /// The unit system of every converted value; the raw value is the stored preference.
    enum class Units { metric = 0, imperial = 1 };

    /// One entry of the compact hourly outlook of `widgetSummaryAndObjects()`.
    struct WidgetItem {
        /// "h a" in the device's zone.
        std::string time;
        std::string icon;
        /// Percent; none when the hour has no chance.
        std::optional<int> precip;
        /// Whole degrees in the data's units; none when missing.
        std::optional<int> temp;

        friend bool operator==(const WidgetItem&, const WidgetItem&) = default;
    };

    /// The hour rows grouped per calendar day; `summaries` is always empty.
    struct DailyRows {
        std::vector<std::vector<DailyDatum>> data;
        std::vector<std::string> summaries;
    };

    /// Memberwise; writes nothing to storage.
    WeatherData(Units units, std::string city, WeatherResponse response);

    [[nodiscard]] Units units() const { return units_; }
    /// Stores `units`; when they differ from the current ones, also writes their raw value under
    /// "tempScale" in the app-group suite. Setting the same units writes nothing. When that write fails
    /// the store prints why and the units still change for this run.
    void setUnits(Units units);
    [[nodiscard]] const std::string& city() const { return city_; }
    [[nodiscard]] const WeatherResponse& response() const { return response_; }
    /// The identifier of the forecast's own time zone ("Europe/Paris"), the place's calendar its days and
    /// hours belong to; none when the forecast was stored without one (older history entries, the sample),
    /// and then the device's zone stands in.
    ///
    ///     const auto zone = data.timeZoneIdentifier().value_or(foundation::TimeZone::current().identifier());
    ///     WeatherData::updateFormatters(zone);
    [[nodiscard]] const std::optional<std::string>& timeZoneIdentifier() const { return response_.timezone; }

    /// The minute forecast's summary; "" without one.
    [[nodiscard]] std::string minutelySummary() const;
    [[nodiscard]] int currentTemperature() const;
    [[nodiscard]] int currentFeelsLikeTemperature() const;
    [[nodiscard]] int todayMaxTemperature() const;
    [[nodiscard]] int todayMinTemperature() const;
    /// Percent, 0 to 100.
    [[nodiscard]] int currentHumidity() const;
    /// One arrow character; "↑" without a bearing.
    [[nodiscard]] std::string currentWindDirection() const;
    /// "16 km/h →" or "10 mph →".
    [[nodiscard]] std::string currentWindSpeed() const;
    /// The first minute's chance of precipitation, percent.
    [[nodiscard]] int precipChance() const;
    /// The system-symbol name; "sun.max" without one.
    [[nodiscard]] std::string currentSFIcon() const;
    /// The product's own condition image name ("clear", "shower3", "tstorm1" ...).
    [[nodiscard]] std::string currentLegacyIcon() const;
    /// Medium date and short time in the device's locale; "N/A" without current conditions.
    [[nodiscard]] std::string currentDate() const;

    [[nodiscard]] DailyRows dailyData() const;
    /// At most seven day rows.
    [[nodiscard]] std::vector<WeeklyDatum> weeklyData() const;
    /// "DEC 15 - DEC 21"; "" without days.
    [[nodiscard]] std::string weeklyDates() const;
    /// ("", items for the hours at positions 2, 4, 6, 8 and 10 that exist).
    [[nodiscard]] std::pair<std::string, std::vector<WidgetItem>> widgetSummaryAndObjects() const;

    /// Sets the zone of the day-name, month-day and short-weekday formatters to the zone `id`; an unknown
    /// identifier puts them back on the device's zone. Give it the forecast's zone, so that a chosen city's
    /// days are its own (see `timeZoneIdentifier()`).
    static void updateFormatters(std::string_view id);

    /// The sample display model ("Los Angeles") from the forecast built into the library; for previews.
    ///
    ///     auto preview = WeatherData::getSample(WeatherData::Units::imperial);
    [[nodiscard]] static WeatherData getSample(Units units);

    /// The integer raw value's case: 0 metric, 1 imperial, none otherwise.
    [[nodiscard]] static std::optional<Units> unitsFromRawValue(long long raw);

    void encode(foundation::KeyedEncoder& encoder) const;
    static WeatherData decode(foundation::KeyedDecoder& decoder);
    friend bool operator==(const WeatherData&, const WeatherData&) = default;

    friend constexpr auto rawValues(Units) {
        return std::array<std::pair<Units, int>, 2>{{{Units::metric, 0}, {Units::imperial, 1}}};
    }

private:
    Units units_;
    std::string city_;
    WeatherResponse response_;
};

} // namespace stratocore
