/*
 * Builds shared HttpError values, each holding a fixed sentence for its code that names no
 * address, or a sentence naming the status number for unexpected statuses.
 */
#include "services/http/HttpError.h"

namespace net {
namespace {

// Maps each code to its sentence; the return after the switch is reached only for values outside
// the enumerators, such as one cast from an int.
std::string standardText(HttpError::Code code) {
    using Code = HttpError::Code;
    switch (code) {
    case Code::unsupportedURL:
        return "The address is not a web address that can be loaded.";
    case Code::unreachable:
        return "The server could not be reached.";
    case Code::connectionLost:
        return "The connection to the server broke off before its answer was complete.";
    case Code::insecureConnection:
        return "A secure connection to the server could not be made.";
    case Code::timedOut:
        return "The server did not answer in time.";
    case Code::responseTooLarge:
        return "The server's answer was too large.";
    case Code::invalidResponse:
        return "The server sent an answer that could not be read.";
    case Code::unexpectedStatus:
        return "The server answered with an unexpected status.";
    case Code::cancelled:
        return "The transfer was cancelled.";
    }
    return "The server could not be reached.";
}

} // namespace

// The code's standard sentence becomes the error's description.
foundation::ErrorPtr HttpError::make(Code code) {
    return std::make_shared<const HttpError>(code, standardText(code));
}

// For example, status 404 gives "The server answered with status 404."; only the number is added,
// never the address.
foundation::ErrorPtr HttpError::unexpectedStatus(long status) {
    return std::make_shared<const HttpError>(Code::unexpectedStatus,
                                             "The server answered with status " + std::to_string(status) + ".");
}

} // namespace net
