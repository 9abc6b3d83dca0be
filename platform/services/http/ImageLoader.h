#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Result.h"
#include "graphics/Image.h"
#include "graphics/ImageCodec.h"

namespace net {

class ImageLoad;

/// Loads pictures from the web: fetches the bytes off the main thread, decodes them (PNG or JPEG, by
/// their signature) there too, and hands the image or the error to a completion on the main queue.
///
/// Remote pictures are untrusted: only http(s) URLs with a host and without user information are
/// fetched (anything else fails without I/O), the body is bounded while it arrives, the decoded picture
/// is bounded by its header before any pixel memory is allocated, and only status 200 counts. Errors
/// are `HttpError`s or the decoders' `gfx.image` errors; no text carries the URL or its query. No cache
/// and no retry. Settings are fixed at creation, so a loader may be shared.
class ImageLoader {
public:
    struct Settings {
        /// The body may not grow past this (after decompression).
        std::size_t maximumResponseBytes = 8 * 1024 * 1024;
        /// The largest picture decoded: 8192 pixels a side, 16 Mpx in all (64 MiB of pixels).
        gfx::DecodeLimits decodeLimits{.maxSide = 8192, .maxPixels = 16 * 1024 * 1024};
        std::chrono::milliseconds connectTimeout{10'000};
        std::chrono::milliseconds totalTimeout{30'000};
    };
    using Completion = std::function<void(foundation::Result<gfx::Image>)>;

    static std::shared_ptr<ImageLoader> create(Settings settings);
    static std::shared_ptr<ImageLoader> create() { return create(Settings{}); }
    /// The process's loader with the default settings.
    static const std::shared_ptr<ImageLoader>& shared();

    const Settings& settings() const { return settings_; }

    /// Starts loading the picture at `url`, to be made at `scale` pixels per point. `completion` runs
    /// once on the main queue, never inside this call, unless the returned load is cancelled (or
    /// destroyed) first; it is always released on the main thread. Main thread only.
    [[nodiscard]] ImageLoad load(const std::string& url, double scale, Completion completion) const;

private:
    struct CreateKey {};

public:
    /// Use `create()`.
    ImageLoader(CreateKey, Settings settings) : settings_(std::move(settings)) {}

private:
    Settings settings_;
};

/// One load started by `ImageLoader::load`. Cancelling, or destroying the handle, stops delivery: the
/// completion will not run and is released at once; a transfer under way is abandoned within about a
/// second. A default-made handle refers to no load. Move-only; main thread only.
class ImageLoad {
public:
    ImageLoad() = default;
    ~ImageLoad() { cancel(); }
    ImageLoad(ImageLoad&& other) noexcept = default;
    ImageLoad& operator=(ImageLoad&& other) noexcept;
    ImageLoad(const ImageLoad&) = delete;
    ImageLoad& operator=(const ImageLoad&) = delete;

    void cancel();
    /// True while a completion is still to run: not yet delivered, not cancelled.
    bool isPending() const;

    /// What the loader and its background work share with the handle.
    struct State {
        std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
        /// Touched only on the main thread, so the completion never dies on a worker.
        ImageLoader::Completion completion;
    };
    explicit ImageLoad(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
    std::shared_ptr<State> state_;
};

} // namespace net
