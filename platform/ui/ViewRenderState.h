#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "graphics/Image.h"
#include "graphics/Path.h"
#include "graphics/Rect.h"
#include "graphics/ShadowCache.h"

namespace ui {

/// What the renderer keeps for one view between frames. Owned by the view; only the renderer and the
/// window read or write it.
struct ViewRenderState {
    /// The last drawing of `View::draw` at `backingScale`, over the bounds size it was drawn for.
    gfx::Image backing;
    double backingScale = 0.0;
    gfx::Size backingSize;
    /// Whether the view's class overrides `draw`; unknown until the first draw.
    std::optional<bool> drawsContent;
    /// The blurred alpha of `shadowPath`, and what it was made from.
    gfx::Image shadowImage;
    gfx::Rect shadowImageFrame;
    std::optional<gfx::Path> shadowImagePath;
    double shadowImageRadius = -1.0;
    double shadowImageScale = 0.0;
    /// `contents` resampled once to the pixels it covers on the window, drawn from then on pixel for pixel;
    /// the picture it was made from (identity and scale), its size in points at `contentsLayerScale`, and
    /// the fraction of a pixel its place had when it was made.
    gfx::Image contentsLayer;
    gfx::Point contentsLayerPhase;
    std::uint64_t contentsLayerSource = 0;
    double contentsLayerSourceScale = 0.0;
    gfx::Size contentsLayerSize;
    double contentsLayerScale = 0.0;
    /// The blurred alpha of the shadow the view's drawing casts when it has no `shadowPath`.
    gfx::ShadowCache shadowCache;
    /// Where the view and its subtree last appeared, in window space (shadows included); null before the
    /// first frame or when nothing showed.
    gfx::Rect windowExtent = gfx::Rect::null();
    /// Where the view came in the last frame's back-to-front painting order (the window is 0).
    std::size_t paintOrder = 0;
    /// Whether the window has queued the view for its next frame (set by invalidation, cleared by the frame).
    bool isDirty = false;
};

} // namespace ui
