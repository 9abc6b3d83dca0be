#pragma once

#include "graphics/AffineTransform.h"
#include "graphics/Point.h"
#include "graphics/Rect.h"

namespace ui {

/// The map from a view's own (bounds) space to its superview's: the middle of `bounds` goes to `center`,
/// with `transform` applied about it.
gfx::AffineTransform placementTransform(gfx::Point center, const gfx::Rect& bounds, const gfx::AffineTransform& transform);

/// The frame those values give, in superview space: the bounding box of the transformed bounds.
gfx::Rect frameFor(gfx::Point center, const gfx::Rect& bounds, const gfx::AffineTransform& transform);

} // namespace ui
