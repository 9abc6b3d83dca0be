#pragma once

#include <string>

#include "foundation/Result.h"
#include "services/http/HttpTransport.h"

namespace weather::detail {

/// Performs `request` with the HTTP transport; its failures come back as
/// `WeatherServiceError`s (unreachable, timedOut, responseTooLarge, invalidResponse) in the weather
/// service's own words, naming no address.
foundation::Result<net::HttpResponse> weatherGet(const net::HttpRequest& request);

/// `baseURL` without trailing slashes, followed by `path`, when the base is an absolute https URL, or
/// http to a loopback host (127.0.0.0/8, localhost, [::1]), without user, query or fragment. Anything
/// else fails with `insecureEndpoint`.
foundation::Result<std::string> checkedEndpoint(const std::string& baseURL, const std::string& path);

} // namespace weather::detail
