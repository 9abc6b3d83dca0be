/*
 * Computes where an image lands inside a frame for each content mode. The bounds are standardized
 * first. The stretch modes return the bounds themselves, the two aspect modes scale uniformly
 * around the centre, and the remaining modes keep the image's size and align one of its edges or
 * its centre.
 */
#include "graphics/ContentMode.h"

#include <algorithm>

namespace gfx {

namespace {

Rect centered(Size size, const Rect& bounds) {
    return Rect(bounds.midX() - size.width / 2.0, bounds.midY() - size.height / 2.0, size.width, size.height);
}

Rect aspectScaled(Size image, const Rect& bounds, bool fill) {
    // A zero or negative image dimension would make the scale factor infinite or negative, so the
    // result is instead a zero-sized rectangle at the centre of the bounds.
    if (image.width <= 0.0 || image.height <= 0.0) {
        return centered({}, bounds);
    }
    const double horizontal = bounds.width() / image.width;
    const double vertical = bounds.height() / image.height;
    // For example, an image of 200×100 in bounds of 100×100 gives factors 0.5 and 1. Fit takes
    // 0.5, giving 100×50. Fill takes 1, giving 200×100, which overhangs on the left and right.
    const double factor = fill ? std::max(horizontal, vertical) : std::min(horizontal, vertical);
    return centered({image.width * factor, image.height * factor}, bounds);
}

} // namespace

Rect contentRect(ContentMode mode, Size image, const Rect& rawBounds) {
    const Rect bounds = rawBounds.standardized();
    const double w = image.width, h = image.height;
    // `right` and `bottom` subtract the image size so that the image's far edge sits on the far
    // edge of the bounds.
    const double left = bounds.minX(), right = bounds.maxX() - w, midX = bounds.midX() - w / 2.0;
    const double top = bounds.minY(), bottom = bounds.maxY() - h, midY = bounds.midY() - h / 2.0;
    switch (mode) {
    case ContentMode::scaleToFill:
    case ContentMode::redraw: return bounds;
    case ContentMode::scaleAspectFit: return aspectScaled(image, bounds, false);
    case ContentMode::scaleAspectFill: return aspectScaled(image, bounds, true);
    case ContentMode::center: return Rect(midX, midY, w, h);
    case ContentMode::top: return Rect(midX, top, w, h);
    case ContentMode::bottom: return Rect(midX, bottom, w, h);
    case ContentMode::left: return Rect(left, midY, w, h);
    case ContentMode::right: return Rect(right, midY, w, h);
    case ContentMode::topLeft: return Rect(left, top, w, h);
    case ContentMode::topRight: return Rect(right, top, w, h);
    case ContentMode::bottomLeft: return Rect(left, bottom, w, h);
    case ContentMode::bottomRight: return Rect(right, bottom, w, h);
    }
    // Reached only for a value outside the listed enumerators.
    return bounds;
}

} // namespace gfx
