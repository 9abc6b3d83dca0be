#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "graphics/Image.h"
#include "graphics/ImageCodec.h"
#include "graphics/LruCache.h"

namespace photos {

/// Makes the library grid's square thumbnails: reads and decodes each photo on the global pool (within
/// the limits it is given), cuts it to its centred square at the tile's pixel size, and hands it over on
/// the main queue. The most recent requests run first, a few at a time, and a request whose ticket is
/// gone by its turn is skipped, so scrolling through thousands of photos decodes only what is looked at.
/// Thumbnails are remembered (least recently used forgotten first); a photo that is no picture gives
/// the empty image, remembered too. Main thread only, except for the decoding it does on the pool.
class ThumbnailLoader : public std::enable_shared_from_this<ThumbnailLoader> {
public:
    using Delivery = std::function<void(const gfx::Image&)>;
    /// Keeps a request alive; dropping it before its turn skips it and drops its delivery.
    using Ticket = std::shared_ptr<const void>;

    /// How many thumbnails are remembered, and how many decode at once.
    static constexpr std::size_t cacheCapacity = 512;
    static constexpr int concurrentDecodes = 2;

    static std::shared_ptr<ThumbnailLoader> create(gfx::DecodeLimits limits, int pixelSide, double scale);

    /// The remembered thumbnail of `path`; none when it was not made yet.
    const gfx::Image* cached(const std::filesystem::path& path);
    /// Asks for the thumbnail of `path`; `delivery` runs on the main queue, never inside this call, unless
    /// the ticket is dropped first.
    [[nodiscard]] Ticket request(const std::filesystem::path& path, Delivery delivery);

    /// How many thumbnails are remembered (for tests and benchmarks).
    std::size_t cachedCount() const { return cache_.size(); }
    /// How many decodes are running or waiting (for tests and benchmarks).
    std::size_t pendingCount() const { return queue_.size() + static_cast<std::size_t>(running_); }

private:
    struct CreateKey {};

public:
    ThumbnailLoader(CreateKey, gfx::DecodeLimits limits, int pixelSide, double scale)
        : limits_(limits), pixelSide_(pixelSide), scale_(scale) {}

private:
    struct Request {
        std::filesystem::path path;
        std::weak_ptr<const void> ticket;
        Delivery delivery;
    };

    void startNext();
    void finished(Request request, gfx::Image thumbnail);

    gfx::DecodeLimits limits_;
    int pixelSide_;
    double scale_;
    std::deque<Request> queue_;
    int running_ = 0;
    gfx::detail::LruCache<std::string, gfx::Image> cache_{cacheCapacity};
};

} // namespace photos
