#pragma once

#include <memory>
#include <string>

#include "foundation/Error.h"

namespace net {

/// A failed HTTP transfer. Its text is a sentence for people about the transfer itself; it never names
/// the address, the query or anything the server said. Services that want their own wording map the
/// code (the weather client does).
class HttpError final : public foundation::Error {
public:
    /// What went wrong; `code()` returns the number of the case.
    enum class Code {
        /// Not an http(s) address with a host, or one carrying user information.
        unsupportedURL = 1,
        /// The server could not be reached.
        unreachable,
        /// The connection broke off before the answer was complete.
        connectionLost,
        /// A secure connection could not be made (certificate or handshake).
        insecureConnection,
        /// No complete answer within the timeouts.
        timedOut,
        /// The answer grew past the size limit.
        responseTooLarge,
        /// The answer could not be read (a broken compressed body).
        invalidResponse,
        /// A status other than the one the caller expected.
        unexpectedStatus,
        /// The caller cancelled the transfer.
        cancelled,
    };

    HttpError(Code code, std::string description) : code_(code), description_(std::move(description)) {}

    /// The error of kind `code` with the transfer's standard text.
    static foundation::ErrorPtr make(Code code);
    /// An `unexpectedStatus` error naming the status number.
    static foundation::ErrorPtr unexpectedStatus(long status);

    std::string localizedDescription() const override { return description_; }
    /// "net.http".
    std::string domain() const override { return "net.http"; }
    int code() const override { return static_cast<int>(code_); }
    Code errorCode() const { return code_; }

private:
    Code code_;
    std::string description_;
};

/// `error` as an `HttpError`; null for any other kind of error.
inline const HttpError* asHttpError(const foundation::ErrorPtr& error) {
    return dynamic_cast<const HttpError*>(error.get());
}

} // namespace net
