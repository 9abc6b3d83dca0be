#include "graphics/Canvas.h"

#include <algorithm>
#include <cmath>

#include "foundation/Console.h"
#include "graphics/Blur.h"
#include "graphics/CanvasBackend.h"

namespace gfx {

using detail::cairoContext;

namespace {

double unitInterval(double value) { return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0); }

cairo_matrix_t toCairo(const AffineTransform& t) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return matrix;
}

cairo_fill_rule_t toCairo(FillRule rule) {
    return rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

cairo_line_cap_t toCairo(LineCap cap) {
    switch (cap) {
    case LineCap::round: return CAIRO_LINE_CAP_ROUND;
    case LineCap::square: return CAIRO_LINE_CAP_SQUARE;
    case LineCap::butt: break;
    }
    return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t toCairo(LineJoin join) {
    switch (join) {
    case LineJoin::round: return CAIRO_LINE_JOIN_ROUND;
    case LineJoin::bevel: return CAIRO_LINE_JOIN_BEVEL;
    case LineJoin::miter: break;
    }
    return CAIRO_LINE_JOIN_MITER;
}

// A group held to an extent drops the clip saved under it once it is taken.
CairoPattern popGroup(cairo_t* cr, bool held) {
    CairoPattern content(cairo_pop_group(cr));
    if (held) {
        cairo_restore(cr);
    }
    return content;
}

} // namespace

Canvas::Canvas(std::unique_ptr<detail::CanvasBackend> backend, double scale)
    : backend_(std::move(backend)), backingScale_(std::isfinite(scale) && scale > 0.0 ? scale : 1.0) {
    cairo_scale(cairoContext(*this), backingScale_, backingScale_);
}

Canvas::~Canvas() = default;

void Canvas::save() {
    cairo_save(cairoContext(*this));
    states_.push_back({alpha(), false});
}

void Canvas::restore() {
    if (states_.size() < 2 || states_.back().isGroup) {
        foundation::fatalError("Canvas::restore() without a matching save() in the same group.");
    }
    states_.pop_back();
    cairo_restore(cairoContext(*this));
}

void Canvas::concat(const AffineTransform& transform) {
    const cairo_matrix_t matrix = toCairo(transform);
    cairo_transform(cairoContext(*this), &matrix);
}

void Canvas::translate(double x, double y) { cairo_translate(cairoContext(*this), x, y); }

void Canvas::scale(double x, double y) { cairo_scale(cairoContext(*this), x, y); }

void Canvas::rotate(double angle) { cairo_rotate(cairoContext(*this), angle); }

AffineTransform Canvas::currentTransform() const {
    cairo_matrix_t m;
    cairo_get_matrix(cairoContext(*this), &m);
    const AffineTransform device{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    return device.concatenating(AffineTransform::scale(1.0 / backingScale_, 1.0 / backingScale_));
}

void Canvas::setAlpha(double alpha) { states_.back().alpha = unitInterval(alpha); }

void Canvas::setPath(const Path& path) {
    cairo_t* cr = cairoContext(*this);
    cairo_new_path(cr);
    for (const PathElement& element : path.elements()) {
        const std::array<Point, 3>& p = element.points;
        switch (element.kind) {
        case PathElement::Kind::moveTo: cairo_move_to(cr, p[0].x, p[0].y); break;
        case PathElement::Kind::lineTo: cairo_line_to(cr, p[0].x, p[0].y); break;
        case PathElement::Kind::curveTo: cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y); break;
        case PathElement::Kind::close: cairo_close_path(cr); break;
        }
    }
}

void Canvas::setSource(Color color) {
    cairo_set_source_rgba(cairoContext(*this), color.redComponent(), color.greenComponent(), color.blueComponent(),
                          color.alphaComponent() * alpha());
}

void Canvas::fill(const Path& path, Color color, FillRule rule) {
    setPath(path);
    setSource(color);
    cairo_set_fill_rule(cairoContext(*this), toCairo(rule));
    cairo_fill(cairoContext(*this));
}

void Canvas::fillRect(const Rect& rect, Color color) { fill(Path::rect(rect), color); }

void Canvas::stroke(const Path& path, Color color, const StrokeStyle& style) {
    cairo_t* cr = cairoContext(*this);
    setPath(path);
    setSource(color);
    cairo_set_line_width(cr, style.lineWidth);
    cairo_set_line_cap(cr, toCairo(style.cap));
    cairo_set_line_join(cr, toCairo(style.join));
    cairo_set_miter_limit(cr, style.miterLimit);
    cairo_set_dash(cr, style.dashes.data(), static_cast<int>(style.dashes.size()), style.dashPhase);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0.0);
}

void Canvas::clearRect(const Rect& rect) {
    cairo_t* cr = cairoContext(*this);
    cairo_save(cr);
    setPath(Path::rect(rect));
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Canvas::clip(const Path& path, FillRule rule) {
    setPath(path);
    cairo_set_fill_rule(cairoContext(*this), toCairo(rule));
    cairo_clip(cairoContext(*this));
}

void Canvas::clipToRect(const Rect& rect) { clip(Path::rect(rect)); }

Rect Canvas::clipBoundingBox() const {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    cairo_clip_extents(cairoContext(*this), &x1, &y1, &x2, &y2);
    return {x1, y1, x2 - x1, y2 - y1};
}

void Canvas::drawLinearGradient(const Gradient& gradient, const Rect& rawRect) {
    const std::vector<GradientStop> stops = gradient.stops();
    if (stops.empty() || rawRect.isEmpty()) {
        return;
    }
    const Rect rect = rawRect.standardized();
    const auto unitPoint = [&](Point unit) {
        return Point{rect.minX() + unit.x * rect.width(), rect.minY() + unit.y * rect.height()};
    };
    const Point start = unitPoint(gradient.startPoint), end = unitPoint(gradient.endPoint);
    CairoPattern pattern(cairo_pattern_create_linear(start.x, start.y, end.x, end.y));
    for (const GradientStop& stop : stops) {
        const Color& c = stop.color;
        cairo_pattern_add_color_stop_rgba(pattern.get(), stop.location, c.redComponent(), c.greenComponent(),
                                          c.blueComponent(), c.alphaComponent());
    }
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    cairo_t* cr = cairoContext(*this);
    cairo_save(cr);
    setPath(Path::rect(rect));
    cairo_clip(cr);
    cairo_set_source(cr, pattern.get());
    cairo_paint_with_alpha(cr, alpha());
    cairo_restore(cr);
}

void Canvas::drawImage(const Image& image, const Rect& rawDestination) {
    const Rect destination = rawDestination.standardized();
    if (image.isEmpty() || destination.isEmpty()) {
        return;
    }
    const CairoSurface surface = surfaceReading(image);
    cairo_t* cr = cairoContext(*this);
    cairo_save(cr);
    setPath(Path::rect(destination));
    cairo_clip(cr);
    cairo_translate(cr, destination.minX(), destination.minY());
    cairo_scale(cr, destination.width() / image.pixelWidth(), destination.height() / image.pixelHeight());
    cairo_set_source_surface(cr, surface.get(), 0.0, 0.0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha());
    cairo_restore(cr);
    // Nothing may keep reading the image's pixels once this returns.
    cairo_surface_finish(surface.get());
}

void Canvas::drawImage(const Image& image, const Rect& bounds, ContentMode mode) {
    drawImage(image, contentRect(mode, image.size(), bounds));
}

void Canvas::beginGroup() {
    cairo_push_group(cairoContext(*this));
    states_.push_back({alpha(), true});
}

// The clip is a rectangle of whole device pixels: it cuts no pixel in part, so whatever is drawn inside
// gives the pixels it would in a group over the whole clip.
void Canvas::beginGroup(const Rect& extent) {
    if (extent.isNull() || extent.isEmpty()) {
        beginGroup();
        return;
    }
    cairo_t* cr = cairoContext(*this);
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    const Rect device = AffineTransform{user.xx, user.yx, user.xy, user.yy, user.x0, user.y0}.apply(extent).integral();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, device.minX(), device.minY(), device.width(), device.height());
    cairo_clip(cr);
    cairo_set_matrix(cr, &user);
    cairo_push_group(cr);
    states_.push_back({alpha(), true, true});
}

bool Canvas::popGroupState() {
    if (!states_.back().isGroup) {
        foundation::fatalError("Canvas group ended without a matching beginGroup(), or with a save() still open.");
    }
    const bool held = states_.back().isHeldGroup;
    states_.pop_back();
    return held;
}

void Canvas::endGroup(double opacity) {
    const bool held = popGroupState();
    const CairoPattern content = popGroup(cairoContext(*this), held);
    cairo_set_source(cairoContext(*this), content.get());
    cairo_paint_with_alpha(cairoContext(*this), unitInterval(opacity));
}

void Canvas::endGroupMaskedBy(const Path& mask, FillRule rule) {
    const bool held = popGroupState();
    const CairoPattern content = popGroup(cairoContext(*this), held);
    cairo_t* cr = cairoContext(*this);
    cairo_save(cr);
    clip(mask, rule);
    cairo_set_source(cr, content.get());
    cairo_paint(cr);
    cairo_restore(cr);
}

void Canvas::endGroupMaskedBy(const Image& mask, const Rect& rawFrame) {
    const bool held = popGroupState();
    const CairoPattern content = popGroup(cairoContext(*this), held);
    const Rect frame = rawFrame.standardized();
    if (mask.isEmpty() || frame.isEmpty()) {
        return;
    }
    const CairoSurface maskSurface = surfaceReading(mask);
    const CairoPattern maskPattern(cairo_pattern_create_for_surface(maskSurface.get()));
    // Padding inside a clip keeps the stretched mask's edges from fading into its surroundings.
    cairo_pattern_set_extend(maskPattern.get(), CAIRO_EXTEND_PAD);
    cairo_t* cr = cairoContext(*this);
    cairo_save(cr);
    clipToRect(frame);
    cairo_set_source(cr, content.get());
    cairo_translate(cr, frame.minX(), frame.minY());
    cairo_scale(cr, frame.width() / mask.pixelWidth(), frame.height() / mask.pixelHeight());
    cairo_mask(cr, maskPattern.get());
    cairo_restore(cr);
    cairo_surface_finish(maskSurface.get());
}

void Canvas::endGroupWithShadow(const Shadow& shadow) {
    ShadowCache once;
    endGroupWithShadow(shadow, once);
}

void Canvas::endGroupWithShadow(const Shadow& shadow, ShadowCache& cache) {
    const bool held = popGroupState();
    const CairoPattern content = popGroup(cairoContext(*this), held);
    if (shadow.isVisible()) {
        detail::drawShadow(cairoContext(*this), content.get(), shadow, cache);
    }
    cairo_set_source(cairoContext(*this), content.get());
    cairo_paint(cairoContext(*this));
}

} // namespace gfx
