#pragma once

#include "graphics/AffineTransform.h"
#include "graphics/Point.h"
#include "graphics/Rect.h"
#include "ui/Forward.h"

namespace ui {

/// The map from a view's own (bounds) space to its superview's: the middle of `bounds` goes to `center`,
/// with `transform` applied about it.
gfx::AffineTransform placementTransform(gfx::Point center, const gfx::Rect& bounds, const gfx::AffineTransform& transform);

/// The frame those values give, in superview space: the bounding box of the transformed bounds.
gfx::Rect frameFor(gfx::Point center, const gfx::Rect& bounds, const gfx::AffineTransform& transform);

/// How far a view's shadow can reach beyond the shape that casts it, in its own points; 0 without one.
double shadowReach(const View& view);

/// Where the view's own painting can fall, in its own space, from presentation values: the bounds, the
/// contents and the backing image where the content mode lays them, and the shadow (of the bounds or of
/// the shadow path). Its subviews are not included.
gfx::Rect ownDrawnExtent(const View& view);
/// The same without the shadow: what casts it.
gfx::Rect ownPaintedExtent(const View& view);

} // namespace ui
