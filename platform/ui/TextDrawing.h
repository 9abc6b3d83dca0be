#pragma once

#include "graphics/Canvas.h"
#include "graphics/Color.h"
#include "graphics/Point.h"
#include "graphics/TextLayout.h"

namespace ui {

/// Draws a shaped text layout with its top left at `origin` (canvas user space) in `color`, multiplied by
/// the canvas's alpha and clipped by its clip, at the canvas's pixel scale. Leaves the canvas as it was.
void drawText(gfx::Canvas& canvas, const gfx::TextLayout& layout, gfx::Point origin, gfx::Color color);

} // namespace ui
