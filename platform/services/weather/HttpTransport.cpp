/*
 * Wraps libcurl for the weather client. checkedEndpoint parses and vets a base URL before any
 * request uses it. httpGet runs one GET, collects the body through receive into a Receiver capped
 * at the request's limit, and turns libcurl failures into WeatherServiceErrors through
 * transportError. Both entry points call initialiseCurlOnce first, and each libcurl object is held
 * by a unique_ptr with its matching deleter, so every return path frees it.
 */
#include "services/weather/HttpTransport.h"

#include <memory>
#include <mutex>
#include <optional>

#include <curl/curl.h>

#include "services/weather/WeatherServiceError.h"

namespace weather::detail {
namespace {

using Code = WeatherServiceError::Code;

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlStringDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;
using CurlString = std::unique_ptr<char, CurlStringDeleter>;

void initialiseCurlOnce() {
    static std::once_flag once;
    // curl_global_init runs once per process, even when several threads make the first call
    // together.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Receiver {
    std::string body;
    std::size_t limit = 0;
    bool tooLarge = false;
};

// libcurl may call this many times for one response. The running total is checked before
// appending, so with the default 4 MiB limit a chunk that would take the body past 4 194 304 bytes
// is refused whole, and no part of it is kept. A limit of 0 refuses any non-empty body.
std::size_t receive(char* data, std::size_t size, std::size_t count, void* context) {
    auto& receiver = *static_cast<Receiver*>(context);
    const std::size_t length = size * count;
    if (receiver.body.size() + length > receiver.limit) {
        receiver.tooLarge = true;
        return 0; // aborts the transfer with CURLE_WRITE_ERROR
    }
    receiver.body.append(data, length);
    return length;
}

foundation::ErrorPtr transportError(CURLcode code, const Receiver& receiver) {
    // This is checked first because the callback's refusal surfaces as CURLE_WRITE_ERROR, which
    // would otherwise fall to the generic unreachable case. CURLE_FILESIZE_EXCEEDED comes from a
    // declared size above CURLOPT_MAXFILESIZE_LARGE.
    if (receiver.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        return WeatherServiceError::make(Code::responseTooLarge,
                                         "The weather service's answer was too large.");
    }
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return WeatherServiceError::make(Code::timedOut, "The weather service did not answer in time.");
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return WeatherServiceError::make(Code::unreachable,
                                         "The connection to the weather service broke off before its answer "
                                         "was complete.");
    case CURLE_BAD_CONTENT_ENCODING:
        return WeatherServiceError::make(Code::invalidResponse,
                                         "The weather service sent an answer that could not be read.");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return WeatherServiceError::make(Code::unreachable,
                                         "A secure connection to the weather service could not be made.");
    default:
        return WeatherServiceError::make(Code::unreachable, "The weather service could not be reached.");
    }
}

std::optional<std::string> urlPart(CURLU* url, CURLUPart part) {
    char* raw = nullptr;
    // An absent part, such as the user of a URL that names none, makes curl_url_get return an
    // error code and reads as nullopt. A present part is copied, and the libcurl string is then
    // freed.
    if (curl_url_get(url, part, &raw, 0) != CURLUE_OK || raw == nullptr) {
        return std::nullopt;
    }
    CurlString owned(raw);
    return std::string(owned.get());
}

bool isLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") {
        return true;
    }
    // An IPv4 literal in 127.0.0.0/8; "127.example.com" is a name and not loopback.
    return host.rfind("127.", 0) == 0 && host.find_first_not_of("0123456789.") == std::string::npos;
}

foundation::ErrorPtr insecureEndpoint() {
    return WeatherServiceError::make(Code::insecureEndpoint,
                                     "The weather service's address is not a secure web address.");
}

void setTimeouts(CURL* curl, const HttpRequest& request) {
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
}

} // namespace

foundation::Result<std::string> checkedEndpoint(const std::string& baseURL, const std::string& path) {
    initialiseCurlOnce();
    UrlHandle url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, baseURL.c_str(), 0) != CURLUE_OK) {
        return insecureEndpoint();
    }
    const auto scheme = urlPart(url.get(), CURLUPART_SCHEME);
    const auto host = urlPart(url.get(), CURLUPART_HOST);
    // Scheme and host must be present. Any user, query or fragment rejects the base, since a query
    // or fragment would sit in front of the appended path.
    if (!scheme || !host || urlPart(url.get(), CURLUPART_USER) || urlPart(url.get(), CURLUPART_QUERY) ||
        urlPart(url.get(), CURLUPART_FRAGMENT)) {
        return insecureEndpoint();
    }
    if (*scheme != "https" && !(*scheme == "http" && isLoopbackHost(*host))) {
        return insecureEndpoint();
    }
    std::string base = baseURL;
    // Trailing slashes are dropped, so a path beginning with "/" leaves exactly one separator even
    // when the base ends in "//".
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + path;
}

foundation::Result<HttpResponse> httpGet(const HttpRequest& request) {
    initialiseCurlOnce();
    EasyHandle curl(curl_easy_init());
    if (!curl) {
        return WeatherServiceError::make(Code::unreachable, "The weather service could not be reached.");
    }
    // libcurl reads this list during curl_easy_perform, so it must live until the transfer ends;
    // it is freed when the function returns.
    HeaderList headers(curl_slist_append(nullptr, "Accept: application/json"));
    Receiver receiver;
    receiver.limit = request.maximumResponseBytes;
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    // Only the URL's own scheme is allowed, so an https request can never continue over plain
    // http.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, request.url.rfind("https:", 0) == 0 ? "https" : "http");
    // Redirects are not followed; a 3xx comes back as an ordinary response with that status.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L); // timeouts must not raise signals in a threaded process
    // libcurl decodes the gzip body before calling the write callback, so the limit counts
    // decompressed bytes.
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "gzip");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    // This lets libcurl refuse early when the server declares a larger size; receive still caps
    // bodies whose size is not declared.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(request.maximumResponseBytes));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &receiver);
    setTimeouts(handle, request);
    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK) {
        return transportError(code, receiver);
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    // Any HTTP status, 404 or 500 included, is a success here; judging the status is left to the
    // caller.
    return HttpResponse{status, std::move(receiver.body)};
}

} // namespace weather::detail
