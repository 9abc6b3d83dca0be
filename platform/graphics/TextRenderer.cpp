/*
 * Draws `TextLayout`s onto a `Canvas` through its Cairo context, optionally with a shadow. Without
 * a visible shadow the layout is shown directly; with one, the text is drawn into a group clipped
 * to the text plus the shadow's reach and `endGroupWithShadow` casts it. The rectangle overload
 * lays the text out at the rectangle's width and centres it vertically.
 */
#include "graphics/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include <pango/pangocairo.h>

#include "graphics/CanvasBackend.h"
#include "graphics/PangoHandles.h"

namespace gfx {
namespace {

void showLayout(Canvas& canvas, const TextLayout& layout, Point origin, Color color) {
    cairo_t* cr = detail::cairoContext(canvas);
    cairo_save(cr);
    // The colour's alpha is multiplied by the canvas's current alpha; save and restore keep this
    // source from leaking into later drawing.
    cairo_set_source_rgba(cr, color.redComponent(), color.greenComponent(), color.blueComponent(),
                          color.alphaComponent() * canvas.alpha());
    cairo_move_to(cr, origin.x, origin.y);
    // Pango places the layout's top-left corner at the current point, so `origin` is the text's
    // top-left.
    pango_cairo_show_layout(cr, detail::pangoLayout(layout));
    cairo_restore(cr);
}

} // namespace

void TextRenderer::draw(Canvas& canvas, const TextLayout& layout, Point origin, Color color,
                        const std::optional<Shadow>& shadow) {
    if (!shadow || !shadow->isVisible()) {
        showLayout(canvas, layout, origin, color);
        return;
    }
    // The group is only as large as the clip, so keep it to the text and its shadow's reach.
    const double reach = shadow->radius * 1.5 + 2;
    const Rect box{origin.x - reach + std::min(shadow->offset.width, 0.0), origin.y - reach + std::min(shadow->offset.height, 0.0),
                   layout.size().width + 2 * reach + std::abs(shadow->offset.width),
                   layout.size().height + 2 * reach + std::abs(shadow->offset.height)};
    // The saver undoes the clip once drawing is done; the clip must be set before the group begins
    // to bound it.
    CanvasStateSaver saver(canvas);
    canvas.clipToRect(box);
    canvas.beginGroup();
    showLayout(canvas, layout, origin, color);
    canvas.endGroupWithShadow(*shadow);
}

void TextRenderer::draw(Canvas& canvas, std::string_view text, TextLayout::Parameters parameters, const Rect& rect,
                        Color color, const std::optional<Shadow>& shadow) {
    parameters.width = rect.width();
    const auto layout = TextLayout::make(text, parameters);
    // Text taller than the rectangle starts at its top rather than above it: a 20 pt layout in a
    // 40 pt rectangle starts 10 pt down.
    const double top = rect.minY() + std::max(0.0, (rect.height() - layout->size().height) / 2);
    draw(canvas, *layout, {rect.minX(), top}, color, shadow);
}

} // namespace gfx
