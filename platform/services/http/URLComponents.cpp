#include "services/http/URLComponents.h"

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

} // namespace

std::optional<URLComponents> URLComponents::parse(const std::string& url) {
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
        .fragment = urlPart(handle.get(), CURLUPART_FRAGMENT),
    };
}

bool URLComponents::hasLoopbackHost() const {
    if (!host) {
        return false;
    }
    if (*host == "localhost" || *host == "[::1]") {
        return true;
    }
    return host->rfind("127.", 0) == 0 && host->find_first_not_of("0123456789.") == std::string::npos;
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
