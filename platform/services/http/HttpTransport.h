#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "foundation/Result.h"

namespace net {

/// One GET request.
struct HttpRequest {
    /// An absolute http or https URL, already checked by the caller (`checkedWebURL`, or the weather
    /// client's own endpoint rule).
    std::string url{};
    std::string userAgent{};
    /// Sent as the Accept header; none when empty.
    std::string accept{};
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    /// The body may not grow past this, counted after decompression.
    std::size_t maximumResponseBytes = 4 * 1024 * 1024;
    /// When set and true, the transfer stops at the next progress report (within about a second, sooner
    /// while data flows) and fails with `cancelled`.
    std::shared_ptr<const std::atomic<bool>> cancelled{};
};

/// A complete answer with any status.
struct HttpResponse {
    long status = 0;
    std::string body{};
};

/// Performs `request` with libcurl, blocking the calling thread (never call it on the main thread): TLS
/// peer and host verified, no redirects, gzip accepted, only the URL's own scheme allowed, no signals,
/// the size limit enforced while receiving. Failures are `HttpError`s (unreachable, connectionLost,
/// insecureConnection, timedOut, responseTooLarge, invalidResponse, cancelled) whose text names no
/// address. Once the process has begun to exit, transfers in flight stop as if cancelled (within about a
/// second) and new ones fail at once, so no worker holds the exit up and no answer is delivered. Any thread.
foundation::Result<HttpResponse> httpGet(const HttpRequest& request);

} // namespace net
