/*
 * Turns a failed or error-carrying forecast answer into a WeatherServiceError. classify maps the
 * HTTP status to a code and a fixed sentence. statusError appends the service's own reason only
 * when isShowableReason accepts it. That check screens for length, address- or key-like fragments,
 * the configured key itself and control characters, so the text can be shown or logged.
 */
#include "services/weather/OpenMeteoErrors.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>

#include "services/weather/OpenMeteoDecoder.h"
#include "services/weather/WeatherServiceError.h"

namespace weather::detail {
namespace {

using Code = WeatherServiceError::Code;

// A reason of 201 characters or more is dropped entirely rather than cut short.
constexpr std::size_t longestShowableReason = 200;

std::string lowercased(std::string_view text) {
    std::string result(text);
    // Each byte goes through unsigned char because passing a negative char to tolower is
    // undefined.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

bool looksLikeAddressOrKey(std::string_view reason) {
    static constexpr std::array<std::string_view, 9> markers{"://",    "www.",    "?",    "&",   "=",
                                                             "apikey", "api_key", ".com", "/v1/"};
    const std::string lower = lowercased(reason);
    return std::any_of(markers.begin(), markers.end(),
                       [&](std::string_view marker) { return lower.find(marker) != std::string::npos; });
}

struct Status {
    Code code;
    const char* sentence;
};

Status classify(long status) {
    if (status == 400) {
        return {Code::rejected, "The weather service rejected the request."};
    }
    if (status == 401 || status == 403) {
        return {Code::accessDenied, "The weather service refused access."};
    }
    if (status == 429) {
        return {Code::rateLimited, "The weather service has had too many requests. Please try again later."};
    }
    if (status >= 500 && status <= 599) {
        return {Code::serviceUnavailable, "The weather service is unavailable at the moment."};
    }
    // Covers everything not mapped above, such as 302 or 404; the sentence has no full stop
    // because statusError adds the status and the stop.
    return {Code::unexpectedStatus, "The weather service gave an unexpected answer"};
}

} // namespace

bool isShowableReason(std::string_view reason, std::string_view apiKey) {
    if (reason.empty() || reason.size() > longestShowableReason || looksLikeAddressOrKey(reason)) {
        return false;
    }
    if (!apiKey.empty() && reason.find(apiKey) != std::string_view::npos) {
        return false;
    }
    // Control characters could forge extra lines in a console or log.
    return std::none_of(reason.begin(), reason.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

foundation::ErrorPtr statusError(long status, std::string_view body, std::string_view apiKey) {
    // A 200 reaches here only when its body carries an error reason, so it is reported as a
    // rejected request.
    const Status kind = classify(status == 200 ? 400 : status);
    std::string text = kind.sentence;
    if (kind.code == Code::unexpectedStatus) {
        text += " (status " + std::to_string(status) + ").";
    }
    if (const auto reason = errorReason(body); reason && isShowableReason(*reason, apiKey)) {
        text += " " + *reason;
        // Example: status 418 with reason "Bad thing" gives "The weather service gave an
        // unexpected answer (status 418). Bad thing."
        if (text.back() != '.' && text.back() != '!') {
            text += '.';
        }
    }
    return WeatherServiceError::make(kind.code, std::move(text));
}

} // namespace weather::detail
