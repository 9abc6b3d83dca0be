#pragma once

#include <memory>
#include <optional>

#include "services/weather/WeatherService.h"
#include "stratocore/WeatherResponse.h"

namespace vayuna {

/// A weather service that answers every query from the framework's recorded sample forecast, so the
/// application runs offline and in demos (`--weather sample`).
///
/// It answers as the real service would for whatever place is asked: the sample's values in the
/// service's value types and units (°F, mph, inches), moved in time so that the sample's first hour is
/// the current hour and its first day is today in the device's zone, with each day's sunrise and sunset
/// at the same time of day as recorded. The forecasts name no time zone, so the device's zone tells their
/// days. Its attribution is the one the real service gives, as the sample stands in for its answers.
/// Never fails; safe from any thread.
///
///     weather::WeatherService::setShared(vayuna::SampleWeatherService::create());
class SampleWeatherService final : public weather::WeatherService {
public:
    /// A service over the framework's sample.
    static std::shared_ptr<SampleWeatherService> create();

    [[nodiscard]] foundation::Result<weather::CurrentWeather> current(weather::Location location) override;
    [[nodiscard]] foundation::Result<std::optional<weather::Forecast<weather::MinuteWeather>>>
    minute(weather::Location location) override;
    [[nodiscard]] foundation::Result<weather::Forecast<weather::HourWeather>> hourly(weather::Location location) override;
    [[nodiscard]] foundation::Result<weather::Forecast<weather::DayWeather>> daily(weather::Location location) override;
    [[nodiscard]] foundation::Result<weather::WeatherAttribution> attribution() override;

private:
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    /// Use `create`.
    SampleWeatherService(Passkey, stratocore::WeatherResponse sample);

private:
    /// Seconds to add to the sample's minutes, hours and current conditions: its first hour becomes the
    /// current hour.
    double hourShift() const;

    // Read only after construction, so queries from several threads share it.
    const stratocore::WeatherResponse sample_;
};

} // namespace vayuna
