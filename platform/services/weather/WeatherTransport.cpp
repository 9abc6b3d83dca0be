/*
 * Sits between the weather services and the HTTP transport. `weatherGet` performs a GET and
 * rewrites any transport failure as a `WeatherServiceError` with a fixed sentence. It returns a
 * response of any status unchanged, so the status is checked elsewhere. `checkedEndpoint` checks a
 * configured base address and appends a path to it.
 */
#include "services/weather/WeatherTransport.h"

#include "services/http/HttpError.h"
#include "services/http/URLComponents.h"
#include "services/weather/WeatherServiceError.h"

namespace weather::detail {
namespace {

using Code = WeatherServiceError::Code;
using HttpCode = net::HttpError::Code;

// An error that is not an HTTP error makes `asHttpError` return null; it is then treated as
// unreachable and gets the default sentence.
foundation::ErrorPtr weatherError(const foundation::ErrorPtr& error) {
    const auto* http = net::asHttpError(error);
    switch (http != nullptr ? http->errorCode() : HttpCode::unreachable) {
    case HttpCode::responseTooLarge:
        return WeatherServiceError::make(Code::responseTooLarge, "The weather service's answer was too large.");
    case HttpCode::timedOut:
        return WeatherServiceError::make(Code::timedOut, "The weather service did not answer in time.");
    case HttpCode::connectionLost:
        return WeatherServiceError::make(Code::unreachable,
                                         "The connection to the weather service broke off before its answer "
                                         "was complete.");
    case HttpCode::invalidResponse:
        return WeatherServiceError::make(Code::invalidResponse,
                                         "The weather service sent an answer that could not be read.");
    // A failed secure connection counts as unreachable; `insecureEndpoint` is kept for a bad
    // configured address.
    case HttpCode::insecureConnection:
        return WeatherServiceError::make(Code::unreachable,
                                         "A secure connection to the weather service could not be made.");
    default:
        return WeatherServiceError::make(Code::unreachable, "The weather service could not be reached.");
    }
}

foundation::ErrorPtr insecureEndpoint() {
    return WeatherServiceError::make(Code::insecureEndpoint,
                                     "The weather service's address is not a secure web address.");
}

} // namespace

foundation::Result<net::HttpResponse> weatherGet(const net::HttpRequest& request) {
    auto response = net::httpGet(request);
    if (!response) {
        return weatherError(response.error());
    }
    return response;
}

foundation::Result<std::string> checkedEndpoint(const std::string& baseURL, const std::string& path) {
    const auto parts = net::URLComponents::parse(baseURL);
    // Rejects an address that does not parse, has no host, or carries user info, a query or a
    // fragment, before the scheme is looked at.
    if (!parts || !parts->host || parts->user || parts->query || parts->fragment) {
        return insecureEndpoint();
    }
    // Plain http passes only for a loopback host; every other scheme fails.
    if (parts->scheme != "https" && !(parts->scheme == "http" && parts->hasLoopbackHost())) {
        return insecureEndpoint();
    }
    std::string base = baseURL;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + path;
}

} // namespace weather::detail
