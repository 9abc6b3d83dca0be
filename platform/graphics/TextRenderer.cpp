#include "graphics/TextRenderer.h"

#include <pango/pangocairo.h>

namespace gfx {
namespace {

void showLayout(Canvas& canvas, const TextLayout& layout, Point origin, Color color) {
    cairo_t* cr = canvas.cairoContext();
    cairo_save(cr);
    cairo_set_source_rgba(cr, color.redComponent(), color.greenComponent(), color.blueComponent(),
                          color.alphaComponent() * canvas.alpha());
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_show_layout(cr, layout.pangoLayout());
    cairo_restore(cr);
}

} // namespace

void TextRenderer::draw(Canvas& canvas, const TextLayout& layout, Point origin, Color color,
                        const std::optional<Shadow>& shadow) {
    if (!shadow || !shadow->isVisible()) {
        showLayout(canvas, layout, origin, color);
        return;
    }
    canvas.beginGroup();
    showLayout(canvas, layout, origin, color);
    canvas.endGroupWithShadow(*shadow);
}

void TextRenderer::draw(Canvas& canvas, std::string_view text, TextLayout::Parameters parameters, const Rect& rect,
                        Color color, const std::optional<Shadow>& shadow) {
    parameters.width = rect.width();
    const auto layout = TextLayout::make(text, parameters);
    const double top = rect.minY() + std::max(0.0, (rect.height() - layout->size().height) / 2);
    draw(canvas, *layout, {rect.minX(), top}, color, shadow);
}

} // namespace gfx
