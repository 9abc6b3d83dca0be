#pragma once

#include <optional>

#include "graphics/Image.h"
#include "graphics/Path.h"
#include "graphics/Rect.h"

namespace ui {

/// What a view shows through, in the view's own (bounds) coordinate space: either a filled shape, or an
/// image's alpha stretched to a frame. Outside the shape, or outside the image's frame, nothing shows.
/// A value type; the view keeps a copy.
struct Mask {
    enum class Kind { shape, image };

    Kind kind = Kind::shape;
    /// The shape (for `Kind::shape`), in the view's bounds space.
    gfx::Path path;
    gfx::FillRule fillRule = gfx::FillRule::nonZero;
    /// The image whose alpha masks (for `Kind::image`), stretched to `frame` (bounds space).
    gfx::Image image;
    gfx::Rect frame;

    /// A mask that shows the inside of `path`.
    static Mask shape(gfx::Path path, gfx::FillRule rule = gfx::FillRule::nonZero) {
        return {Kind::shape, std::move(path), rule, {}, {}};
    }
    /// A mask that shows the view through the alpha of `image` stretched to `frame`.
    static Mask alphaOf(gfx::Image image, gfx::Rect frame) {
        return {Kind::image, {}, gfx::FillRule::nonZero, std::move(image), frame};
    }
    /// A mask that shows the ellipse inscribed in `rect` (usually the view's bounds).
    static Mask ellipse(const gfx::Rect& rect) { return shape(gfx::Path::ellipse(rect)); }

    /// Images compare by their pixels' identity, not by content.
    bool operator==(const Mask& other) const {
        return kind == other.kind && path == other.path && fillRule == other.fillRule && frame == other.frame &&
               image.identity() == other.image.identity() && image.scale() == other.image.scale();
    }
};

} // namespace ui
