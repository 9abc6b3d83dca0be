/*
 * Loads a picture off the main thread and hands the result back on the main queue. `load` checks
 * the URL on the main thread, builds a request that shares the load's cancel flag, and queues
 * `fetched` on the global queue. `fetched` performs the GET, accepts only status 200, and
 * `decoded` picks the decoder by the bytes' signature. `deliver` returns to the main queue and
 * runs the completion at most once. An `ImageLoad` handle and the background work share one
 * `State`; cancelling sets its flag and drops the completion, both on the main thread.
 */
#include "services/http/ImageLoader.h"

#include "dispatch/Queue.h"
#include "foundation/Console.h"
#include "services/http/HttpError.h"
#include "services/http/HttpTransport.h"
#include "services/http/URLComponents.h"

namespace net {
namespace {

// Chooses the decoder from the leading bytes alone; a body that is neither PNG nor JPEG fails with
// `unknownFormat`.
foundation::Result<gfx::Image> decoded(const std::string& body, double scale, const gfx::DecodeLimits& limits) {
    // Views the string's bytes as unsigned without copying them.
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    switch (gfx::sniffImageFormat(bytes)) {
    case gfx::ImageFormat::png: return gfx::decodePNG(bytes, scale, limits);
    case gfx::ImageFormat::jpeg: return gfx::decodeJPEG(bytes, scale, limits);
    case gfx::ImageFormat::unknown: break;
    }
    return foundation::SimpleError::make(gfx::imageErrorDomain, static_cast<int>(gfx::ImageError::unknownFormat),
                                         "The data is not a PNG or JPEG picture.");
}

// Runs on a worker. A transport failure passes through unchanged, and any status but 200 (204 or
// 304 too) becomes `unexpectedStatus` before any decoding.
foundation::Result<gfx::Image> fetched(const HttpRequest& request, double scale, const gfx::DecodeLimits& limits) {
    auto response = httpGet(request);
    if (!response) {
        return response.error();
    }
    if (response->status != 200) {
        return HttpError::unexpectedStatus(response->status);
    }
    return decoded(response->body, scale, limits);
}

// Runs on the main queue: hands the result over unless the load was cancelled meanwhile.
void deliver(const std::shared_ptr<ImageLoad::State>& state, foundation::Result<gfx::Image> result) {
    // The task is mutable so the captured result can be moved on into the completion.
    dispatch::main().async([state, result = std::move(result)]() mutable {
        // The flag catches a cancel made while the result was on its way; an empty completion
        // means cancelled or already delivered.
        if (state->cancelled->load() || !state->completion) {
            return;
        }
        // Clearing the completion before calling it makes `isPending` false inside the callback
        // and leaves nothing for a second delivery to run.
        auto completion = std::move(state->completion);
        state->completion = nullptr;
        completion(std::move(result));
    });
}

void requireMainThread() {
    if (!dispatch::isMainThread()) {
        foundation::fatalError("Image loads are started and cancelled on the main thread.");
    }
}

} // namespace

std::shared_ptr<ImageLoader> ImageLoader::create(Settings settings) {
    return std::make_shared<ImageLoader>(CreateKey{}, std::move(settings));
}

const std::shared_ptr<ImageLoader>& ImageLoader::shared() {
    // Built on the first call, once, even when several threads race to it.
    static const std::shared_ptr<ImageLoader> loader = create();
    return loader;
}

ImageLoad ImageLoader::load(const std::string& url, double scale, Completion completion) const {
    requireMainThread();
    auto state = std::make_shared<ImageLoad::State>();
    state->completion = std::move(completion);
    // A rejected URL does no I/O, yet its error still goes through `deliver`, so the completion
    // never runs inside `load`.
    auto checked = checkedWebURL(url);
    if (!checked) {
        deliver(state, checked.error());
        return ImageLoad(state);
    }
    // Sharing the load's flag lets `httpGet` abandon the transfer when the handle is cancelled.
    HttpRequest request{.url = std::move(*checked),
                        .userAgent = "Vayuna/" VAYUNA_VERSION_STRING,
                        .accept = "image/png, image/jpeg",
                        .connectTimeout = settings_.connectTimeout,
                        .totalTimeout = settings_.totalTimeout,
                        .maximumResponseBytes = settings_.maximumResponseBytes,
                        .cancelled = state->cancelled};
    // The limits are copied into the task, which does not capture the loader, so the loader may go
    // away before the work runs.
    dispatch::global().async([state, request = std::move(request), scale, limits = settings_.decodeLimits] {
        // A cancel made before the worker starts skips the request entirely.
        if (state->cancelled->load()) {
            return;
        }
        deliver(state, fetched(request, scale, limits));
    });
    return ImageLoad(state);
}

// Replacing a handle cancels the load it held, so that load's completion cannot run after the
// handle has moved on.
ImageLoad& ImageLoad::operator=(ImageLoad&& other) noexcept {
    if (this != &other) {
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

void ImageLoad::cancel() {
    // A default-made or moved-from handle has nothing to cancel, so it may be destroyed without
    // the main-thread check.
    if (!state_) {
        return;
    }
    requireMainThread();
    state_->cancelled->store(true);
    // Releases the completion here, on the main thread, rather than wherever the last `State`
    // reference dies.
    state_->completion = nullptr;
    state_.reset();
}

bool ImageLoad::isPending() const {
    return state_ != nullptr && state_->completion != nullptr;
}

} // namespace net
