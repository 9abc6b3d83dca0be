#pragma once

#include <string>

#include "foundation/Error.h"

namespace weather {

/// A failed weather query. Its text is a sentence for people; it never holds an address, a query string
/// or a key, and repeats the service's own reason only when that reason holds none of those either.
class WeatherServiceError final : public foundation::Error {
public:
    /// What went wrong; `code()` returns the number of the case.
    enum class Code {
        /// The location's coordinates are out of range or not finite.
        invalidLocation = 1,
        /// The configured endpoint is not https (http only for loopback) or not a valid address.
        insecureEndpoint,
        /// The service could not be reached, or the connection broke.
        unreachable,
        /// No complete answer within the timeouts.
        timedOut,
        /// The answer grew past the size limit.
        responseTooLarge,
        /// Status 400: the service rejected the request.
        rejected,
        /// Status 401 or 403: the service refused access.
        accessDenied,
        /// Status 429: too many requests.
        rateLimited,
        /// Status 5xx: the service failed or is overloaded.
        serviceUnavailable,
        /// Any other unexpected status.
        unexpectedStatus,
        /// The answer was not the JSON the service documents.
        invalidResponse,
    };

    /// An error of kind `code` with the readable `description`.
    WeatherServiceError(Code code, std::string description)
        : code_(code), description_(std::move(description)) {}

    /// The same, shared, as errors are passed on.
    static foundation::ErrorPtr make(Code code, std::string description) {
        return std::make_shared<const WeatherServiceError>(code, std::move(description));
    }

    /// The sentence for people.
    std::string localizedDescription() const override { return description_; }
    /// "weather".
    std::string domain() const override { return "weather"; }
    /// The `Code` as a number.
    int code() const override { return static_cast<int>(code_); }
    /// What went wrong.
    Code errorCode() const { return code_; }

private:
    Code code_;
    std::string description_;
};

} // namespace weather
