#pragma once

#include <optional>
#include <string_view>

#include "graphics/Canvas.h"
#include "graphics/Color.h"
#include "graphics/Point.h"
#include "graphics/Rect.h"
#include "graphics/Shadow.h"
#include "graphics/TextLayout.h"

namespace gfx {

/// Draws text layouts into a canvas: in a colour, optionally over a label shadow.
///
/// Glyphs are drawn from their outlines at the canvas's pixel scale (17 pt text at scale 3 is 51 pixels
/// high), unhinted and with grey antialiasing, so the same layout looks the same at every scale.
class TextRenderer {
public:
    /// Draws `layout` with the top left of its box at `origin` (user space), in `color` times the
    /// canvas's alpha. A visible `shadow` is drawn first: the text's shape blurred by the shadow's radius
    /// (a plain offset copy for radius 0), moved by its offset and tinted.
    static void draw(Canvas& canvas, const TextLayout& layout, Point origin, Color color,
                     const std::optional<Shadow>& shadow = std::nullopt);

    /// Lays `text` out at the width of `rect` (keeping the other parameters) and draws it at the rect's
    /// top left, centred vertically in it when it is shorter; text taller than the rect is not clipped.
    static void draw(Canvas& canvas, std::string_view text, TextLayout::Parameters parameters, const Rect& rect,
                     Color color, const std::optional<Shadow>& shadow = std::nullopt);
};

} // namespace gfx
