/*
 * Chooses the pixels each window frame is drawn over and remembers the last two frames with what
 * they redrew. `begin` starts clear when size or scale changed; otherwise it reuses the storage of
 * a frame nobody else holds, patched from the last frame, or else copies the last frame whole.
 * `finish` stores the drawn image with the dirty rect `begin` saved, so each `begin` must be
 * followed by `finish`. The patch copies the pixels the last frame redrew, minus those this frame
 * will redraw wholly.
 */
#include "ui/FrameBuffers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/PixelBufferPool.h"

namespace ui {

namespace {

/// `rect` (points) in whole device pixels of a `width` x `height` picture: all the pixels it touches
/// (`outer`), or only the ones it covers wholly.
gfx::Rect pixelsOf(const gfx::Rect& rect, double scale, int width, int height, bool outer) {
    if (rect.isNull() || rect.isEmpty()) {
        return gfx::Rect::null();
    }
    // Outer rounds outward, inner inward. Example at scale 2: minX 10.3 gives 20.6, so 20 outer or
    // 21 inner; maxX 20.2 gives 40.4, so 41 outer or 40 inner. The result is then clamped to the
    // picture.
    const auto toMin = [outer](double v) { return outer ? std::floor(v) : std::ceil(v); };
    const auto toMax = [outer](double v) { return outer ? std::ceil(v) : std::floor(v); };
    const double left = std::max(0.0, toMin(rect.minX() * scale));
    const double top = std::max(0.0, toMin(rect.minY() * scale));
    const double right = std::min(static_cast<double>(width), toMax(rect.maxX() * scale));
    const double bottom = std::min(static_cast<double>(height), toMax(rect.maxY() * scale));
    // A rect that rounds inward to nothing, such as a 0.3-point-wide one at scale 1, is null.
    if (!(right > left && bottom > top)) {
        return gfx::Rect::null();
    }
    return {left, top, right - left, bottom - top};
}

// Both buffers are row-major pictures of one width, so each row of the box is copied at the same
// offset; the box must lie inside the picture, which `pixelsOf` clamps it to.
void copyBox(const gfx::Image& from, std::vector<std::uint32_t>& to, const gfx::Rect& box) {
    const auto source = from.pixels();
    const auto width = static_cast<std::size_t>(from.pixelWidth());
    const auto left = static_cast<std::size_t>(box.minX());
    const auto columns = static_cast<std::size_t>(box.width());
    for (auto row = static_cast<std::size_t>(box.minY()); row < static_cast<std::size_t>(box.maxY()); ++row) {
        const std::size_t start = row * width + left;
        std::copy_n(source.begin() + static_cast<std::ptrdiff_t>(start), columns,
                    to.begin() + static_cast<std::ptrdiff_t>(start));
    }
}

} // namespace

bool FrameBuffers::continues(gfx::Size size, double scale) const {
    // False with no frames, so the first frame and any frame after a size or scale change start
    // clear.
    return !frames_.empty() && size_ == size && scale_ == scale;
}

gfx::Canvas& FrameBuffers::begin(gfx::Size size, double scale, const gfx::Rect& dirty) {
    const gfx::ImageContextFormat format{.scale = scale};
    drawing_ = dirty;
    if (!continues(size, scale)) {
        // Old frames of another size are dropped so they are never reclaimed.
        frames_.clear();
        size_ = size;
        scale_ = scale;
        context_ = std::make_unique<gfx::ImageContext>(size, format);
    } else if (auto pixels = reclaim(dirty)) {
        context_ = std::make_unique<gfx::ImageContext>(size, format, std::move(*pixels));
    } else {
        // Every earlier frame is still held elsewhere, so the last one is copied whole into fresh
        // storage.
        const auto last = frames_.back().image.pixels();
        auto copy = gfx::PixelBufferPool::unfilled(last.size());
        std::copy(last.begin(), last.end(), copy.begin());
        context_ = std::make_unique<gfx::ImageContext>(size, format, std::move(copy));
    }
    return context_->canvas();
}

// The frame before the last is brought up to date with what the last one redrew, leaving out the pixels
// this frame redraws wholly; the last frame itself is up to date already.
std::optional<std::vector<std::uint32_t>> FrameBuffers::reclaim(const gfx::Rect& dirty) {
    // With two frames the older one is tried first; it leaves the list whether or not its storage
    // came back.
    if (frames_.size() > 1) {
        auto pixels = gfx::Image::reclaimPixels(frames_.front().image);
        frames_.erase(frames_.begin());
        if (pixels) {
            const Frame& last = frames_.back();
            const int width = last.image.pixelWidth();
            const int height = last.image.pixelHeight();
            std::vector<gfx::Rect> stale;
            // The last frame's redraw rounded outward, minus this frame's rounded inward, gives
            // the pixels the reclaimed storage is missing.
            if (const gfx::Rect changed = pixelsOf(last.dirty, scale_, width, height, true);
                !changed.isNull()) {
                gfx::appendDifference(changed, pixelsOf(dirty, scale_, width, height, false), stale);
            }
            for (const gfx::Rect& box : stale) {
                copyBox(last.image, *pixels, box);
            }
            return pixels;
        }
    }
    // The last frame's own storage is already up to date, so it needs no patch; once taken, that
    // image is no longer usable, so the list is cleared.
    auto pixels = gfx::Image::reclaimPixels(frames_.back().image);
    if (pixels) {
        frames_.clear();
    }
    return pixels;
}

gfx::Image FrameBuffers::finish() {
    // The context is consumed, and the image is kept with the dirty rect saved in `begin`.
    gfx::Image frame = std::move(*context_).image();
    context_.reset();
    frames_.push_back({frame, drawing_});
    return frame;
}

} // namespace ui
