#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "graphics/Canvas.h"
#include "graphics/Image.h"
#include "graphics/ImageContext.h"
#include "graphics/Rect.h"
#include "graphics/Size.h"

namespace ui {

/// Where a window draws its frames. Each frame is drawn over the pixels of an earlier one that nothing
/// else holds any more, first brought up to date with what changed since: a host keeps the frame it shows
/// until the next one, so the frame before that is free by then, and a frame copies only what changed
/// last time and is not redrawn now. When every earlier frame is still held, the last is copied whole.
class FrameBuffers {
public:
    /// True when the next frame can start from the last one: one was drawn at this size and scale.
    bool continues(gfx::Size size, double scale) const;
    /// A canvas over the last frame's pixels, or over clear ones when the last frame does not continue;
    /// `dirty` (window points) is what the frame will redraw.
    gfx::Canvas& begin(gfx::Size size, double scale, const gfx::Rect& dirty);
    /// The frame drawn since `begin`, remembered as the last one.
    gfx::Image finish();

private:
    struct Frame {
        gfx::Image image;
        /// What this frame redrew, in window points.
        gfx::Rect dirty;
    };

    /// The storage of the oldest frame nothing else holds, up to date with the last frame but for `dirty`.
    std::optional<std::vector<std::uint32_t>> reclaim(const gfx::Rect& dirty);

    /// The last two frames, oldest first, all of `size_` and `scale_`.
    std::vector<Frame> frames_;
    gfx::Size size_;
    double scale_ = 0.0;
    gfx::Rect drawing_;
    std::unique_ptr<gfx::ImageContext> context_;
};

} // namespace ui
