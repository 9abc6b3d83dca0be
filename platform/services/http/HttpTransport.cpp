#include "services/http/HttpTransport.h"

#include <cstdlib>
#include <mutex>

#include "dispatch/Queue.h"
#include "services/http/CurlHandles.h"
#include "services/http/HttpError.h"

namespace net {
namespace {

// Set once the process has begun to exit: nobody is left to take an answer, and a worker of the global
// pool waiting on a silent server would hold the exit up until its time-out.
constinit std::atomic<bool> abandoned{false};

// Registered after libcurl (and the TLS library under it) set up their own clean-up at exit, so this
// runs first: the transfers stop, and the pool's workers are done with libcurl before it is torn down.
void abandonTransfers() {
    abandoned.store(true);
    dispatch::detail::stopGlobalPool();
}

} // namespace

namespace detail {

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // The pool is made before the handler is registered, so the handler runs before its destructor.
        dispatch::global();
        std::atexit(abandonTransfers);
    });
}

} // namespace detail

namespace {

using Code = HttpError::Code;

struct Receiver {
    std::string body{};
    std::size_t limit = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancelled = nullptr;
};

bool isCancelled(const Receiver& receiver) {
    return abandoned.load() || (receiver.cancelled != nullptr && receiver.cancelled->load());
}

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

int progress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& receiver = *static_cast<const Receiver*>(context);
    return isCancelled(receiver) ? 1 : 0; // 1 aborts the transfer
}

Code failureCode(CURLcode code, const Receiver& receiver) {
    if (isCancelled(receiver)) {
        return Code::cancelled;
    }
    if (receiver.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        return Code::responseTooLarge;
    }
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return Code::timedOut;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return Code::connectionLost;
    case CURLE_BAD_CONTENT_ENCODING:
        return Code::invalidResponse;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return Code::insecureConnection;
    default:
        // libcurl's own messages name hosts, so none of them is passed on.
        return Code::unreachable;
    }
}

void configure(CURL* handle, const HttpRequest& request, Receiver& receiver, curl_slist* headers) {
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, request.url.rfind("https:", 0) == 0 ? "https" : "http");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L); // timeouts must not raise signals in a threaded process
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "gzip");
    curl_easy_setopt(handle, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maximumResponseBytes));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &receiver);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &receiver);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
}

} // namespace

foundation::Result<HttpResponse> httpGet(const HttpRequest& request) {
    detail::initialiseCurlOnce();
    if (abandoned.load()) {
        return HttpError::make(Code::cancelled);
    }
    detail::EasyHandle curl(curl_easy_init());
    if (!curl) {
        return HttpError::make(Code::unreachable);
    }
    detail::HeaderList headers;
    if (!request.accept.empty()) {
        headers.reset(curl_slist_append(nullptr, ("Accept: " + request.accept).c_str()));
    }
    Receiver receiver{.limit = request.maximumResponseBytes, .cancelled = request.cancelled.get()};
    configure(curl.get(), request, receiver, headers.get());
    const CURLcode code = curl_easy_perform(curl.get());
    if (code != CURLE_OK) {
        return HttpError::make(failureCode(code, receiver));
    }
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    return HttpResponse{status, std::move(receiver.body)};
}

} // namespace net
