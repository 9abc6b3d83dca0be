/*
 * Runs the thumbnail pipeline on the main queue. request queues work and posts startNext;
 * startNext takes up to concurrentDecodes live requests off the queue front and decodes each on
 * the global pool. finished stores the result, delivers it if its ticket still lives, and starts
 * the next request.
 */
#include "services/photos/ThumbnailLoader.h"

#include "dispatch/Queue.h"
#include "services/photos/PhotoLibrary.h"

namespace photos {

std::shared_ptr<ThumbnailLoader> ThumbnailLoader::create(gfx::DecodeLimits limits, int pixelSide, double scale) {
    // Sides below 1 become 1, and a scale that isn't positive becomes 1.0.
    return std::make_shared<ThumbnailLoader>(CreateKey{}, limits, std::max(1, pixelSide), scale > 0 ? scale : 1.0);
}

const gfx::Image* ThumbnailLoader::cached(const std::filesystem::path& path) {
    return cache_.find(path.string());
}

ThumbnailLoader::Ticket ThumbnailLoader::request(const std::filesystem::path& path, Delivery delivery) {
    // The queue holds only a weak reference to this ticket, so the caller's copy alone keeps the
    // request alive.
    auto ticket = std::make_shared<int>(0);
    // Newest first: the tiles just scrolled into view are the ones looked at.
    queue_.push_front(Request{path, ticket, std::move(delivery)});
    // Starting from a posted block keeps delivery out of this call, even on a cache hit.
    dispatch::main().async([weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            self->startNext();
        }
    });
    return ticket;
}

void ThumbnailLoader::startNext() {
    while (running_ < concurrentDecodes && !queue_.empty()) {
        Request next = std::move(queue_.front());
        queue_.pop_front();
        if (next.ticket.expired()) {
            continue;
        }
        if (const gfx::Image* hit = cached(next.path)) {
            next.delivery(*hit);
            continue;
        }
        ++running_;
        // The pool block captures copies of the settings and a weak self, so it reads nothing of
        // the loader. A photo that can't be read becomes the empty image.
        dispatch::global().async([weak = weak_from_this(), request = std::move(next), limits = limits_,
                                  side = pixelSide_, scale = scale_]() mutable {
            auto photo = PhotoLibrary::readPhoto(request.path, limits);
            gfx::Image thumbnail = photo ? preparedPhoto(*photo, true, side).withScale(scale) : gfx::Image();
            dispatch::main().async([weak, request = std::move(request), thumbnail = std::move(thumbnail)]() mutable {
                if (auto self = weak.lock()) {
                    self->finished(std::move(request), std::move(thumbnail));
                }
            });
        });
    }
}

void ThumbnailLoader::finished(Request request, gfx::Image thumbnail) {
    --running_;
    // The thumbnail is stored even when empty, so a file that is no picture is not decoded again
    // while it stays cached.
    const gfx::Image& kept = cache_.get(request.path.string(), [&] { return std::move(thumbnail); });
    if (!request.ticket.expired()) {
        request.delivery(kept);
    }
    startNext();
}

} // namespace photos
