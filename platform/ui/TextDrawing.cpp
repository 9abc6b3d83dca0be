#include "ui/TextDrawing.h"

#include <pango/pangocairo.h>

namespace ui {

void drawText(gfx::Canvas& canvas, const gfx::TextLayout& layout, gfx::Point origin, gfx::Color color) {
    const double alpha = color.alphaComponent() * canvas.alpha();
    if (alpha <= 0.0 || layout.text().empty()) {
        return;
    }
    cairo_t* cr = canvas.cairoContext();
    cairo_save(cr);
    cairo_set_source_rgba(cr, color.redComponent(), color.greenComponent(), color.blueComponent(), alpha);
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_show_layout(cr, layout.pangoLayout());
    cairo_restore(cr);
}

} // namespace ui
