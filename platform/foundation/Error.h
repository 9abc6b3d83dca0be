#pragma once

#include <memory>
#include <string>

namespace foundation {

/// An error that travels to a caller unchanged. Shared and immutable, so the very object a service
/// produced is the one every completion receives.
///
/// `localizedDescription()` is a sentence for people: never a URL, a query string, a key or an internal
/// identifier.
class Error {
public:
    virtual ~Error() = default;

    virtual std::string localizedDescription() const = 0;
    /// A short, stable name of the error's domain, for logs and tests ("foundation.json").
    virtual std::string domain() const = 0;
    /// The error's code within its domain.
    virtual int code() const { return 0; }
};

using ErrorPtr = std::shared_ptr<const Error>;

/// An error that is only a domain, a code and a readable text.
class SimpleError final : public Error {
public:
    SimpleError(std::string domain, int code, std::string description)
        : domain_(std::move(domain)), description_(std::move(description)), code_(code) {}

    static ErrorPtr make(std::string domain, int code, std::string description) {
        return std::make_shared<const SimpleError>(std::move(domain), code, std::move(description));
    }

    std::string localizedDescription() const override { return description_; }
    std::string domain() const override { return domain_; }
    int code() const override { return code_; }

private:
    std::string domain_;
    std::string description_;
    int code_ = 0;
};

} // namespace foundation
