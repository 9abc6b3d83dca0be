#include "services/http/URLComponents.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include "services/http/CurlHandles.h"
#include "services/http/HttpError.h"

namespace net {
namespace {

std::optional<std::string> urlPart(CURLU* url, CURLUPart part) {
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, 0) != CURLUE_OK || raw == nullptr) {
        return std::nullopt;
    }
    detail::CurlString owned(raw);
    return std::string(owned.get());
}

// libcurl reports no fragment for a bare "#", yet everything after it is still cut off the request.
std::optional<std::string> fragmentOf(CURLU* url, const std::string& text) {
    auto fragment = urlPart(url, CURLUPART_FRAGMENT);
    if (!fragment && text.find('#') != std::string::npos) {
        return std::string();
    }
    return fragment;
}

// Only an address the resolver takes as numeric is loopback for sure: "127." or "127.0.0.1.5" are
// looked up as names. libcurl has already normalised the forms inet_aton takes ("127.1", "0x7f.1").
bool isLoopbackLiteral(const std::string& host) {
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    return host.size() > 2 && host.front() == '[' && host.back() == ']' &&
           inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

} // namespace

std::optional<URLComponents> URLComponents::parse(const std::string& url) {
    // libcurl reads up to the first NUL, so a URL holding one is not the URL libcurl would fetch.
    if (url.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    detail::initialiseCurlOnce();
    detail::UrlHandle handle(curl_url());
    // Without CURLU_NON_SUPPORT_SCHEME libcurl only parses schemes it could fetch; "asset:x" or
    // "javascript:" still parse, and fail the scheme checks of callers.
    if (!handle ||
        curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    auto scheme = urlPart(handle.get(), CURLUPART_SCHEME);
    if (!scheme) {
        return std::nullopt;
    }
    return URLComponents{
        .scheme = std::move(*scheme),
        .host = urlPart(handle.get(), CURLUPART_HOST),
        .user = urlPart(handle.get(), CURLUPART_USER),
        .query = urlPart(handle.get(), CURLUPART_QUERY),
        .fragment = fragmentOf(handle.get(), url),
    };
}

bool URLComponents::hasLoopbackHost() const {
    if (!host) {
        return false;
    }
    // libcurl answers "localhost" itself, with the loopback addresses, and never asks DNS.
    return *host == "localhost" || isLoopbackLiteral(*host);
}

foundation::Result<std::string> checkedWebURL(const std::string& url) {
    const auto parts = URLComponents::parse(url);
    if (!parts || (parts->scheme != "http" && parts->scheme != "https") || !parts->host || parts->host->empty() ||
        parts->user) {
        return HttpError::make(HttpError::Code::unsupportedURL);
    }
    return url;
}

} // namespace net
