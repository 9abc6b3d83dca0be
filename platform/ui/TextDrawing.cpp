/*
 * Draws a text layout only when something would show, passing the rest on to the graphics
 * renderer.
 */
#include "ui/TextDrawing.h"

#include "graphics/TextRenderer.h"

namespace ui {

void drawText(gfx::Canvas& canvas, const gfx::TextLayout& layout, gfx::Point origin, gfx::Color color) {
    // Effective opacity is the colour's alpha times the canvas alpha, so either one at zero skips
    // the renderer call.
    if (color.alphaComponent() * canvas.alpha() <= 0.0 || layout.text().empty()) {
        return;
    }
    gfx::TextRenderer::draw(canvas, layout, origin, color);
}

} // namespace ui
