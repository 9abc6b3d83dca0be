#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "foundation/Result.h"

namespace weather::detail {

/// One GET request, as the weather client makes it.
struct HttpRequest {
    /// A URL already checked by `checkedEndpoint`.
    std::string url;
    std::string userAgent;
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    /// The body may not grow past this, counted after decompression.
    std::size_t maximumResponseBytes = 4 * 1024 * 1024;
};

/// A complete answer with any status.
struct HttpResponse {
    long status = 0;
    std::string body;
};

/// Performs `request` with libcurl: TLS verified, no redirects, gzip accepted, only the URL's own scheme
/// allowed, the size limit enforced while receiving. Transport failures are `WeatherServiceError`s
/// (unreachable, timedOut, responseTooLarge, invalidResponse) whose text names no address.
foundation::Result<HttpResponse> httpGet(const HttpRequest& request);

/// `baseURL` without trailing slashes, followed by `path`, when the base is an absolute https URL, or
/// http to a loopback host (127.0.0.0/8, localhost, [::1]), without user, query or fragment. Anything
/// else fails with `insecureEndpoint`.
foundation::Result<std::string> checkedEndpoint(const std::string& baseURL, const std::string& path);

} // namespace weather::detail
