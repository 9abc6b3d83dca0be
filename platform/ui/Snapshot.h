#pragma once

#include <cstdint>

#include "graphics/Image.h"
#include "graphics/Point.h"
#include "ui/Forward.h"

namespace ui {

/// How `snapshot` renders.
struct SnapshotOptions {
    /// An opaque image (composited over black) instead of a transparent one.
    bool opaque = false;
    /// Pixels per point; 0 means the main screen's.
    double scale = 0.0;
    /// True lays out the view's whole window first (ancestors may resize it); false applies only the
    /// view's own subtree's pending layout.
    bool afterScreenUpdates = true;
};

/// A picture of `view` and its subtree in its bounds (its own centre and transform ignored): hidden views
/// left out, pending layout applied first. A hidden root gives a transparent (or black) picture. Uses the
/// views' kept backing images where they are fresh at this scale, else draws afresh without replacing them;
/// never changes model values.
///
///     gfx::Image picture = ui::snapshot(*card, {.scale = 2});
gfx::Image snapshot(View& view, SnapshotOptions options = {});

/// The alpha (0...255) of the pixel of `view` at `point` (own space), rendered into a one-pixel canvas at
/// scale 1; 0 where nothing is drawn.
std::uint8_t alphaAt(View& view, gfx::Point point);

} // namespace ui
