#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "graphics/AffineTransform.h"
#include "graphics/Image.h"
#include "graphics/Path.h"
#include "graphics/Rect.h"
#include "graphics/ShadowCache.h"

namespace ui {

/// A picture resampled once to the pixels it covers on a target: the picture it was made from (identity
/// and scale), the size in points it was shown at, the target's scale, and the fraction of a pixel its
/// place had when it was made.
struct PictureCopy {
    gfx::Image image;
    gfx::Point phase;
    std::uint64_t source = 0;
    double sourceScale = 0.0;
    gfx::Size size;
    double scale = 0.0;

    bool isCopyOf(const gfx::Image& picture, const gfx::Size& shownSize, double targetScale) const {
        return source == picture.identity() && sourceScale == picture.scale() && size == shownSize &&
               scale == targetScale;
    }
};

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
    /// `contents` resampled once to the pixels it covers on the window, drawn from then on pixel for pixel.
    PictureCopy contentsCopy;
    /// The picture of an image mask resampled once to the pixels its frame covers on the window.
    PictureCopy maskCopy;
    /// That copy halved again and again (each from the one before), for a mask shrunk in motion.
    std::vector<gfx::Image> maskLevels;
    /// The last `contents` looked at for translucent pixels (its identity), and whether it had none.
    std::uint64_t contentsChecked = 0;
    bool contentsOpaque = false;
    /// The blurred alpha of the shadow the view's drawing casts when it has no `shadowPath`.
    gfx::ShadowCache shadowCache;
    /// Where the view and its subtree last appeared, in window space (shadows included); null before the
    /// first frame or when nothing showed.
    gfx::Rect windowExtent = gfx::Rect::null();
    /// Where the view came in the last frame's back-to-front painting order (the window is 0).
    std::size_t paintOrder = 0;
    /// Whether the window has queued the view for its next frame (set by invalidation, cleared by the frame).
    bool isDirty = false;

    /// The kept layer: the subtree drawn once, everything but the view's own placement and alpha, which
    /// are applied when it is composited. Covers `layerFrame` (own space) at `layerScale`, drawn at the
    /// fraction of a pixel `layerPhase`. Dropped by any change inside the subtree.
    gfx::Image layer;
    gfx::Rect layerFrame;
    gfx::Point layerPhase;
    double layerScale = 0.0;
    /// The renderer pass that last composited the layer (the least recent go first over the budget).
    std::uint64_t layerUsedPass = 0;
    /// Counts changes inside the subtree (the view's placement and alpha excepted); `seenGeneration` is
    /// its value at the last frame.
    std::uint64_t contentGeneration = 0;
    std::uint64_t seenGeneration = 0;
    /// Where the view went and its alpha in the last frame, to tell a move or a fade.
    gfx::AffineTransform lastToWindow;
    double lastAlpha = -1.0;
    /// Set by the window each frame: the subtree holds a view drawing what lies behind it.
    bool containsBackdrop = false;
    /// Set by the window each frame: the view moved, turned, scaled or faded since the last frame, and
    /// whether it had in each of the two frames before (a motion under way, not a one-off change).
    bool isMoving = false;
    bool wasMoving = false;
    bool movedBeforeLast = false;
    /// Set by the window each frame: the renderer composites the view from its layer (making it if due).
    bool wantsLayer = false;
};

} // namespace ui
