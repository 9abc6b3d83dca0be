/*
 * Implements the weather queries against the forecast API. Each query turns a location and a
 * variable list into one GET through fetch, then hands the body to the matching decoder. fetch
 * validates the location, checks the endpoint and builds the URL with fixed metric units and unix
 * times. It turns transport failures, non-200 statuses and 200 answers carrying an error reason
 * into errors before any decoding. weather() shares one fetch among all four parts.
 */
#include "services/weather/OpenMeteoWeatherService.h"

#include <charconv>
#include <cmath>

#include "foundation/PercentEncoding.h"
#include "services/weather/OpenMeteoDecoder.h"
#include "services/weather/OpenMeteoErrors.h"
#include "services/weather/WeatherServiceError.h"
#include "services/weather/WeatherTransport.h"

namespace weather {
namespace {

// Appended to every request so that answers come back in the units and time format the decoders
// expect.
constexpr std::string_view commonQuery =
    "timezone=auto&timeformat=unixtime&temperature_unit=celsius&wind_speed_unit=kmh&precipitation_unit=mm";

std::string formatCoordinate(double degrees) {
    char buffer[32];
    // to_chars writes the shortest text that reads back as the same double, e.g. 52.52 gives
    // "52.52"; 32 bytes holds any such form.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, degrees).ptr;
    return std::string(buffer, end);
}

bool isValid(Location location) {
    // Both ends of each range are accepted, e.g. latitude -90 or longitude 180.
    return std::isfinite(location.latitude) && std::isfinite(location.longitude) &&
           std::fabs(location.latitude) <= 90 && std::fabs(location.longitude) <= 180;
}

template <typename T>
foundation::Result<T> decodeWith(foundation::Result<std::string> body,
                                 foundation::Result<T> (*decode)(std::string_view)) {
    // A failed fetch passes its error through unchanged, and the decoder is never called.
    if (!body) {
        return body.error();
    }
    return decode(*body);
}

} // namespace

std::shared_ptr<OpenMeteoWeatherService> OpenMeteoWeatherService::create(Settings settings) {
    // make_shared can reach the public constructor, but only this class can build the private
    // Passkey it requires.
    return std::make_shared<OpenMeteoWeatherService>(Passkey{}, std::move(settings));
}

std::shared_ptr<OpenMeteoWeatherService> OpenMeteoWeatherService::create() {
    return create(Settings{});
}

OpenMeteoWeatherService::OpenMeteoWeatherService(Passkey, Settings settings)
    : settings_(std::move(settings)) {}

foundation::Result<CurrentWeather> OpenMeteoWeatherService::current(Location location) {
    return decodeWith(fetch(location, std::string(detail::currentQuery)), detail::decodeCurrent);
}

foundation::Result<std::optional<Forecast<MinuteWeather>>>
OpenMeteoWeatherService::minute(Location location) {
    return decodeWith(fetch(location, std::string(detail::minuteQuery)), detail::decodeMinute);
}

foundation::Result<Forecast<HourWeather>> OpenMeteoWeatherService::hourly(Location location) {
    return decodeWith(fetch(location, std::string(detail::hourlyQuery)), detail::decodeHourly);
}

foundation::Result<Forecast<DayWeather>> OpenMeteoWeatherService::daily(Location location) {
    return decodeWith(fetch(location, std::string(detail::dailyQuery)), detail::decodeDaily);
}

Weather OpenMeteoWeatherService::weather(Location location) {
    auto body = fetch(location, detail::weatherQuery());
    if (!body) {
        return {body.error(), body.error(), body.error(), body.error()};
    }
    return detail::decodeWeather(*body);
}

foundation::Result<WeatherAttribution> OpenMeteoWeatherService::attribution() {
    return openMeteoAttribution();
}

WeatherAttribution OpenMeteoWeatherService::openMeteoAttribution() {
    return {
        .serviceName = "Open-Meteo",
        .legalPageURL = "https://open-meteo.com/en/licence",
        .combinedMarkLightURL = "asset:attribution/open-meteo-light",
        .combinedMarkDarkURL = "asset:attribution/open-meteo-dark",
        .legalAttributionText = "Weather data by Open-Meteo.com, offered under the Attribution 4.0 "
                                "International licence (CC BY 4.0).",
    };
}

foundation::Result<std::string> OpenMeteoWeatherService::fetch(Location location,
                                                               const std::string& variables) {
    // Checked before anything else, so an invalid location never leads to a request.
    if (!isValid(location)) {
        return WeatherServiceError::make(WeatherServiceError::Code::invalidLocation,
                                         "The location for the weather forecast is not valid.");
    }
    auto endpoint = detail::checkedEndpoint(settings_.baseURL, "/v1/forecast");
    if (!endpoint) {
        return endpoint.error();
    }
    // Example: (52.52, 13.41) with variables v gives the endpoint followed by
    // "?latitude=52.52&longitude=13.41&v&" and then the common query.
    std::string url = *endpoint + "?latitude=" + formatCoordinate(location.latitude) +
                      "&longitude=" + formatCoordinate(location.longitude) + "&" + variables + "&" +
                      std::string(commonQuery);
    if (!settings_.apiKey.empty()) {
        // Keys are opaque tokens: encoded so that nothing in one can change the query.
        url += "&apikey=" + foundation::percentEncoded(settings_.apiKey);
    }
    // The user agent is fixed at compile time from the version macro; the timeouts and the size
    // limit come straight from the settings.
    auto response = detail::weatherGet({.url = std::move(url),
                                        .userAgent = "Vayuna/" VAYUNA_VERSION_STRING,
                                        .accept = "application/json",
                                        .connectTimeout = settings_.connectTimeout,
                                        .totalTimeout = settings_.totalTimeout,
                                        .maximumResponseBytes = settings_.maximumResponseBytes});
    if (!response) {
        return response.error();
    }
    // Only bodies that mention "error" are parsed twice.
    const bool mayBeErrorBody = response->body.find("\"error\"") != std::string::npos;
    // A 200 whose body holds a readable error reason is reported through statusError instead of
    // reaching a decoder.
    if (response->status != 200 || (mayBeErrorBody && detail::errorReason(response->body))) {
        return detail::statusError(response->status, response->body, settings_.apiKey);
    }
    // Moved out of the response so that a body of several megabytes is not copied.
    return std::move(response->body);
}

} // namespace weather
