#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/Date.h"

namespace foundation {
class KeyedEncoder;
class KeyedDecoder;
} // namespace foundation

namespace stratocore {

/// One stored forecast for one coordinate, in fixed units whatever the user prefers: °F, miles per hour,
/// degrees, inches, and fractions from 0 to 1 for chances and humidity.
///
/// Plain values, built memberwise. Their JSON form is part of the weather history: keys are the field
/// names, absent optionals are left out, and dates are seconds since 2001 (the default coder) or since
/// 1970 (the sample). Applications read forecasts through `WeatherData`'s getters, not through this type.
///
///     WeatherResponse response{52.52, 13.41, WeatherResponse::Currently{now, "sun.max", 68.0}};
struct WeatherResponse {
    struct Currently {
        foundation::Date time;
        std::optional<std::string> icon;
        std::optional<double> temperature;
        std::optional<double> apparentTemperature;
        std::optional<double> humidity;
        std::optional<double> windSpeed;
        std::optional<double> windBearing;

        void encode(foundation::KeyedEncoder& encoder) const;
        static Currently decode(foundation::KeyedDecoder& decoder);
        friend bool operator==(const Currently&, const Currently&) = default;
    };

    struct Minutely {
        struct MinutelyData {
            foundation::Date time;
            std::optional<double> precipProbability;
            std::optional<std::string> precipType;

            void encode(foundation::KeyedEncoder& encoder) const;
            static MinutelyData decode(foundation::KeyedDecoder& decoder);
            friend bool operator==(const MinutelyData&, const MinutelyData&) = default;
        };

        std::optional<std::string> summary;
        std::vector<MinutelyData> data;

        void encode(foundation::KeyedEncoder& encoder) const;
        static Minutely decode(foundation::KeyedDecoder& decoder);
        friend bool operator==(const Minutely&, const Minutely&) = default;
    };

    struct Hourly {
        struct HourlyData {
            foundation::Date time;
            std::optional<std::string> icon;
            std::optional<double> precipProbability;
            std::optional<double> temperature;
            std::optional<double> apparentTemperature;
            std::optional<double> windSpeed;
            std::optional<double> windBearing;

            void encode(foundation::KeyedEncoder& encoder) const;
            static HourlyData decode(foundation::KeyedDecoder& decoder);
            friend bool operator==(const HourlyData&, const HourlyData&) = default;
        };

        std::vector<HourlyData> data;

        void encode(foundation::KeyedEncoder& encoder) const;
        static Hourly decode(foundation::KeyedDecoder& decoder);
        friend bool operator==(const Hourly&, const Hourly&) = default;
    };

    struct Daily {
        struct DailyData {
            foundation::Date time;
            std::optional<std::string> icon;
            std::optional<foundation::Date> sunriseTime;
            std::optional<foundation::Date> sunsetTime;
            std::optional<std::string> moonPhase;
            std::optional<double> precipAccumulation;
            /// The one required number below the top level.
            double precipProbability = 0;
            std::optional<std::string> precipType;
            std::optional<double> windSpeed;
            std::optional<double> windBearing;
            std::optional<double> temperatureMin;
            std::optional<double> temperatureMax;

            void encode(foundation::KeyedEncoder& encoder) const;
            static DailyData decode(foundation::KeyedDecoder& decoder);
            friend bool operator==(const DailyData&, const DailyData&) = default;
        };

        std::vector<DailyData> data;

        void encode(foundation::KeyedEncoder& encoder) const;
        static Daily decode(foundation::KeyedDecoder& decoder);
        friend bool operator==(const Daily&, const Daily&) = default;
    };

    double latitude = 0;
    double longitude = 0;
    std::optional<Currently> currently;
    /// Absent where the service has no minute forecast for the place.
    std::optional<Minutely> minutely;
    std::optional<Hourly> hourly;
    std::optional<Daily> daily;
    /// The place's time zone as the service named it ("Europe/Paris"), in which its days begin; absent in
    /// forecasts stored before it was kept, and in the sample.
    std::optional<std::string> timezone = std::nullopt;

    void encode(foundation::KeyedEncoder& encoder) const;
    static WeatherResponse decode(foundation::KeyedDecoder& decoder);
    friend bool operator==(const WeatherResponse&, const WeatherResponse&) = default;
};

} // namespace stratocore
