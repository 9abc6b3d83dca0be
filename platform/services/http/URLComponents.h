#pragma once

#include <optional>
#include <string>

#include "foundation/Result.h"

namespace net {

/// The parts of an absolute URL, as libcurl's parser reads them (so they match what a transfer would
/// use). Parsing does no I/O and no name lookup.
struct URLComponents {
    /// Lower case ("https").
    std::string scheme;
    /// The host as written, IPv6 literals in brackets ("[::1]"); none for URLs without one.
    std::optional<std::string> host;
    std::optional<std::string> user;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    /// The parts of `url`; none when it is not an absolute URL or holds a NUL. A bare "#" is an empty
    /// fragment.
    static std::optional<URLComponents> parse(const std::string& url);

    /// Whether the host is localhost or a numeric loopback address: an IPv4 literal in 127.0.0.0/8 or the
    /// IPv6 literal ::1, as the resolver parses them ("127.example.com", "127." and "127.0.0.1.5" are names).
    bool hasLoopbackHost() const;
};

/// `url` when it is an http or https URL with a host and without user information; anything else fails
/// with `HttpError::Code::unsupportedURL`. Checked before any I/O.
foundation::Result<std::string> checkedWebURL(const std::string& url);

} // namespace net
