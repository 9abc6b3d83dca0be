#pragma once

#include "graphics/Rect.h"
#include "graphics/Size.h"

namespace gfx {

/// How a picture is laid into a frame: a view's content mode.
enum class ContentMode {
    scaleToFill,
    scaleAspectFit,
    scaleAspectFill,
    redraw,
    center,
    top,
    bottom,
    left,
    right,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight,
};

/// Where an image of `imageSize` points lands for a content mode inside `bounds` (same space as bounds).
/// The result may extend beyond `bounds` (aspect fill, or an image larger than the frame); clipping is
/// the caller's. `redraw` stretches like `scaleToFill`. A zero-sized image gives a zero-sized rectangle
/// at the place the mode names.
Rect contentRect(ContentMode mode, Size imageSize, const Rect& bounds);

} // namespace gfx
