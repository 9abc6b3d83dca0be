#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "services/weather/WeatherService.h"

namespace weather {

/// The production weather service: Open-Meteo's forecast API over HTTPS, one request per query; the
/// whole forecast (`weather`) is one request too, asking for all four blocks at once.
///
/// Requests ask for metric units, `timezone=auto` and `timeformat=unixtime`; answers are decoded strictly
/// (every value may be null, anything of the wrong type fails the query) and returned as measurements in
/// the units the service used. TLS certificates are verified; plain http is accepted only for a loopback
/// endpoint (tests, a local mirror). There is no retry: a failure reaches the caller at once.
///
///     weather::OpenMeteoWeatherService::Settings settings;
///     settings.baseURL = endpointFromTheCommandLine;
///     weather::WeatherService::setShared(weather::OpenMeteoWeatherService::create(settings));
class OpenMeteoWeatherService final : public WeatherService {
public:
    /// How the service reaches Open-Meteo. Set members one by one: a designated initialiser that leaves
    /// members out trips the project's warnings.
    struct Settings {
        /// Scheme, host and optional port (and path prefix) of the API; "/v1/forecast" is appended.
        std::string baseURL = "https://api.open-meteo.com";
        /// Sent as `apikey` when not empty (commercial plans). Never logged, never in an error text.
        std::string apiKey;
        /// Limit for establishing the connection (TCP and TLS).
        std::chrono::milliseconds connectTimeout{10'000};
        /// Limit for the whole request, from start to the last byte.
        std::chrono::milliseconds totalTimeout{30'000};
        /// The largest answer accepted, counted after decompression while it arrives.
        std::size_t maximumResponseBytes = 4 * 1024 * 1024;
    };

    /// A service with `settings`. An unusable `baseURL` is not an error here: every query then fails with
    /// `WeatherServiceError::Code::insecureEndpoint`.
    static std::shared_ptr<OpenMeteoWeatherService> create(Settings settings);
    /// A service with the default settings.
    static std::shared_ptr<OpenMeteoWeatherService> create();

    // The queries of `WeatherService`; each makes one request and blocks until it is answered or fails.
    [[nodiscard]] foundation::Result<CurrentWeather> current(Location location) override;
    [[nodiscard]] foundation::Result<std::optional<Forecast<MinuteWeather>>>
    minute(Location location) override;
    [[nodiscard]] foundation::Result<Forecast<HourWeather>> hourly(Location location) override;
    [[nodiscard]] foundation::Result<Forecast<DayWeather>> daily(Location location) override;
    /// All four parts from one request. A failed request fails every part with its one error; otherwise
    /// each part is decoded from the answer on its own, as its single query would decode it.
    [[nodiscard]] Weather weather(Location location) override;
    /// Open-Meteo's attribution; never fails and makes no request.
    [[nodiscard]] foundation::Result<WeatherAttribution> attribution() override;

    /// The settings the service was created with.
    const Settings& settings() const { return settings_; }

    /// The attribution Open-Meteo's licence asks for.
    static WeatherAttribution openMeteoAttribution();

private:
    struct Passkey {};

public:
    /// Use `create`; the passkey keeps others from constructing one outside a shared pointer.
    OpenMeteoWeatherService(Passkey, Settings settings);

private:
    foundation::Result<std::string> fetch(Location location, const std::string& variables);

    Settings settings_;
};

} // namespace weather
