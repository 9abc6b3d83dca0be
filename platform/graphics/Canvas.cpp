#include "graphics/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "foundation/Console.h"
#include "graphics/Blur.h"
#include "graphics/CanvasBackend.h"
#include "graphics/ImageResampler.h"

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

/// The whole pixels `device` touches, an edge a crumb past a whole pixel (a sum of turns) touching none.
Rect wholePixelsAround(const Rect& device) {
    constexpr double crumb = 1e-9;
    const auto edge = [](double value, double (*outwards)(double)) {
        return std::abs(value - std::round(value)) < crumb ? std::round(value) : outwards(value);
    };
    const double left = edge(device.minX(), std::floor), top = edge(device.minY(), std::floor);
    return {left, top, edge(device.maxX(), std::ceil) - left, edge(device.maxY(), std::ceil) - top};
}

/// `cr`'s matrix without the crumbs a sum of turns leaves (a whole turn's sine is 1e-16, its shift 1e-13),
/// which move no position Cairo's fixed point can tell, but keep a group or mask at rest off Cairo's quick
/// paths for a plain shift by whole pixels. Whether there were any.
bool dropCrumbs(cairo_t* cr) {
    constexpr double crumb = 1e-9;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (std::abs(m.xy) >= crumb || std::abs(m.yx) >= crumb) {
        return false;
    }
    const cairo_matrix_t before = m;
    m.xy = 0.0;
    m.yx = 0.0;
    for (double* shift : {&m.x0, &m.y0}) {
        if (std::abs(*shift - std::round(*shift)) < crumb) {
            *shift = std::round(*shift);
        }
    }
    if (m.xy == before.xy && m.yx == before.yx && m.x0 == before.x0 && m.y0 == before.y0) {
        return false;
    }
    cairo_set_matrix(cr, &m);
    return true;
}

// A group held to an extent drops the clip saved under it once it is taken.
CairoPattern popGroup(cairo_t* cr, bool held) {
    CairoPattern content(cairo_pop_group(cr));
    if (held) {
        cairo_restore(cr);
    }
    return content;
}

// The largest copy sampled here, a phone window at scale 3 and more (16 MB); Cairo draws larger ones.
constexpr std::size_t maximumSampledPixels = std::size_t{1} << 22;

/// Where a picture drawn through `toDevice` (picture pixels to device pixels) that turns it lands: the
/// device pixels the clip can show, or none when Cairo's own filter would not be the bilinear one (a
/// shrink past three quarters), the target's pixels are not whole device units, or the positions (from
/// the device's first column on) would leave the fixed point's range, or the copy would be larger than
/// `maximumSampledPixels`.
std::optional<cairo_rectangle_int_t> turnedFootprint(cairo_t* cr, const cairo_matrix_t& toDevice) {
    // Rectilinear (a quarter or half turn leaves crumbs of 1e-16): Cairo's own paths are quick there.
    if (std::abs(toDevice.xy) < 1e-9 && std::abs(toDevice.yx) < 1e-9) {
        return std::nullopt;
    }
    cairo_matrix_t toPicture = toDevice;
    if (cairo_matrix_invert(&toPicture) != CAIRO_STATUS_SUCCESS ||
        std::hypot(toPicture.xx, toPicture.xy) >= 1.0 / 0.75 || std::hypot(toPicture.yx, toPicture.yy) >= 1.0 / 0.75) {
        return std::nullopt;
    }
    cairo_surface_t* target = cairo_get_group_target(cr);
    double scaleX = 0.0, scaleY = 0.0, offsetX = 0.0, offsetY = 0.0;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    if (scaleX != 1.0 || scaleY != 1.0 || offsetX != std::floor(offsetX) || offsetY != std::floor(offsetY)) {
        return std::nullopt;
    }
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    cairo_identity_matrix(cr);
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    cairo_set_matrix(cr, &user);
    const cairo_rectangle_int_t box{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                                    static_cast<int>(std::ceil(right) - std::floor(left)),
                                    static_cast<int>(std::ceil(bottom) - std::floor(top))};
    if (static_cast<double>(box.width) * box.height > static_cast<double>(maximumSampledPixels)) {
        return std::nullopt;
    }
    // Rows are stepped from the device's first column.
    for (const double x : {0.0, left, right}) {
        for (const double y : {top, bottom}) {
            double px = x, py = y;
            cairo_matrix_transform_point(&toPicture, &px, &py);
            if (!(std::abs(px) < 32000.0 && std::abs(py) < 32000.0)) {
                return std::nullopt;
            }
        }
    }
    return box;
}

/// The group taken, and `cr` saved (the caller restores it) and, like the group's pattern (laid in the
/// matrix's device space), left without crumbs, so that the group is drawn through a plain shift when it
/// lies on the target's pixels.
CairoPattern popGroupForDrawing(cairo_t* cr, bool held) {
    CairoPattern content = popGroup(cr, held);
    cairo_save(cr);
    if (dropCrumbs(cr)) {
        cairo_matrix_t clean;
        cairo_get_matrix(cr, &clean);
        cairo_pattern_set_matrix(content.get(), &clean);
    }
    return content;
}

/// The whole-pixel boxes of `visible` inside `footprint`, relative to its top left; all of it when none.
std::vector<cairo_rectangle_int_t> spansIn(const cairo_rectangle_int_t& footprint,
                                           std::span<const Rect> visible) {
    if (visible.empty()) {
        return {{0, 0, footprint.width, footprint.height}};
    }
    std::vector<cairo_rectangle_int_t> spans;
    for (const Rect& box : visible) {
        const int left = std::max(static_cast<int>(box.minX()), footprint.x) - footprint.x;
        const int top = std::max(static_cast<int>(box.minY()), footprint.y) - footprint.y;
        const int right = std::min(static_cast<int>(box.maxX()), footprint.x + footprint.width) - footprint.x;
        const int bottom =
            std::min(static_cast<int>(box.maxY()), footprint.y + footprint.height) - footprint.y;
        if (right > left && bottom > top) {
            spans.push_back({left, top, right - left, bottom - top});
        }
    }
    return spans;
}

/// The device columns [first, last) of the row between `top` and `top + 1` that the picture (`corners`,
/// its parallelogram in device pixels, in order round it) reaches, a pixel wider each side than the
/// pixels it touches: outside, the picture's own clip leaves nothing of what would be sampled.
std::pair<int, int> rowReach(const std::array<std::array<double, 2>, 4>& corners, double top) {
    const double bottom = top + 1.0;
    double left = std::numeric_limits<double>::infinity(), right = -left;
    const auto reach = [&](double x) {
        left = std::min(left, x);
        right = std::max(right, x);
    };
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const auto& [x0, y0] = corners[k];
        const auto& [x1, y1] = corners[(k + 1) % corners.size()];
        if (y0 >= top && y0 <= bottom) {
            reach(x0);
        }
        for (const double line : {top, bottom}) {
            if ((y0 - line) * (y1 - line) < 0.0) {
                reach(x0 + (x1 - x0) * (line - y0) / (y1 - y0));
            }
        }
    }
    if (left > right) {
        return {0, 0};
    }
    return {static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::ceil(right)) + 1};
}

/// A picture drawn under a turn: Cairo's bilinear sampling of every covered pixel is slow there, so the
/// picture is sampled here, the same way, into device pixels, and Cairo lays that copy on the same clip
/// pixel for pixel, which keeps its antialiased edges. `cr`'s matrix maps picture pixels to the device.
/// The copy goes into one buffer each thread keeps, so a frame of turned cards touches no fresh memory.
/// Only the pixels the picture reaches are sampled, and under `clipToPixelBoxes` only those inside its
/// boxes (the clip hides the rest), each as the whole row's stepping would sample it.
bool drawTurned(cairo_t* cr, const Image& image, double alpha, std::span<const Rect> visible) {
    cairo_matrix_t toDevice;
    cairo_get_matrix(cr, &toDevice);
    const std::optional<cairo_rectangle_int_t> box = turnedFootprint(cr, toDevice);
    if (!box) {
        return false;
    }
    if (box->width <= 0 || box->height <= 0) {
        return true;
    }
    thread_local std::vector<std::uint32_t> sampled;
    sampled.resize(std::max(sampled.size(), static_cast<std::size_t>(box->width) * box->height));
    cairo_matrix_t toPicture = toDevice;
    cairo_matrix_invert(&toPicture);
    const auto fixed = [](double value) { return static_cast<std::int32_t>(std::lround(value * 65536.0)); };
    const std::vector<cairo_rectangle_int_t> spans = spansIn(*box, visible);
    if (spans.empty()) {
        return true;
    }
    std::array<std::array<double, 2>, 4> corners{};
    const std::array<std::array<double, 2>, 4> pictureCorners{
        {{0.0, 0.0},
         {static_cast<double>(image.pixelWidth()), 0.0},
         {static_cast<double>(image.pixelWidth()), static_cast<double>(image.pixelHeight())},
         {0.0, static_cast<double>(image.pixelHeight())}}};
    for (std::size_t k = 0; k < corners.size(); ++k) {
        corners[k] = pictureCorners[k];
        cairo_matrix_transform_point(&toDevice, &corners[k][0], &corners[k][1]);
    }
    for (int y = 0; y < box->height; ++y) {
        // Each pixel samples at its centre, whose top-left neighbour sits half a pixel up and left. The
        // row is stepped from the device's first column, so a pixel samples the same whatever the clip.
        double x0 = 0.5, y0 = box->y + y + 0.5;
        cairo_matrix_transform_point(&toPicture, &x0, &y0);
        const SampledRow row{fixed(x0 - 0.5), fixed(y0 - 0.5), fixed(toPicture.xx), fixed(toPicture.yx)};
        const std::span<std::uint32_t> out =
            std::span(sampled).subspan(static_cast<std::size_t>(y) * box->width, box->width);
        const auto [reachFrom, reachTo] = rowReach(corners, box->y + y);
        for (const cairo_rectangle_int_t& span : spans) {
            const int left = std::max(span.x, reachFrom - box->x);
            const int right = std::min(span.x + span.width, reachTo - box->x);
            if (y < span.y || y >= span.y + span.height || right <= left) {
                continue;
            }
            const std::int64_t from = box->x + left;
            const SampledRow part{static_cast<std::int32_t>(row.x + row.stepX * from),
                                  static_cast<std::int32_t>(row.y + row.stepY * from), row.stepX, row.stepY};
            sampleBilinearRow(
                image.pixels(), image.pixelWidth(), image.pixelHeight(), part,
                out.subspan(static_cast<std::size_t>(left), static_cast<std::size_t>(right - left)));
        }
    }
    const CairoSurface copy(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(sampled.data()),
                                                                CAIRO_FORMAT_ARGB32, box->width, box->height,
                                                                box->width * 4));
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, copy.get(), box->x, box->y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cr, alpha);
    cairo_surface_finish(copy.get());
    return true;
}

} // namespace

Canvas::Canvas(std::unique_ptr<detail::CanvasBackend> backend, double scale)
    : backend_(std::move(backend)), backingScale_(std::isfinite(scale) && scale > 0.0 ? scale : 1.0) {
    cairo_scale(cairoContext(*this), backingScale_, backingScale_);
}

Canvas::~Canvas() = default;

void Canvas::save() {
    cairo_save(cairoContext(*this));
    states_.push_back(nextState(false));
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

void Canvas::clipToPixelBoxes(std::span<const Rect> boxes) {
    cairo_t* cr = cairoContext(*this);
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    std::vector<Rect> kept;
    const std::vector<Rect>& before = states_.back().pixelBoxes;
    for (const Rect& box : boxes) {
        cairo_rectangle(cr, box.minX(), box.minY(), box.width(), box.height());
        if (before.empty()) {
            kept.push_back(box);
        }
        for (const Rect& earlier : before) {
            if (const Rect both = earlier.intersection(box); !both.isNull() && !both.isEmpty()) {
                kept.push_back(both);
            }
        }
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    cairo_set_matrix(cr, &user);
    states_.back().pixelBoxes = std::move(kept);
}

Canvas::State Canvas::nextState(bool isGroup, bool isHeldGroup) const {
    return {alpha(), isGroup, isHeldGroup, states_.back().pixelBoxes};
}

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
    cairo_t* cr = cairoContext(*this);
    cairo_save(cr);
    setPath(Path::rect(destination));
    cairo_clip(cr);
    cairo_translate(cr, destination.minX(), destination.minY());
    cairo_scale(cr, destination.width() / image.pixelWidth(), destination.height() / image.pixelHeight());
    if (drawTurned(cr, image, alpha(), states_.back().pixelBoxes)) {
        cairo_restore(cr);
        return;
    }
    const CairoSurface surface = surfaceReading(image);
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
    states_.push_back(nextState(true));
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
    const Rect device = wholePixelsAround(
        AffineTransform{user.xx, user.yx, user.xy, user.yy, user.x0, user.y0}.apply(extent));
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, device.minX(), device.minY(), device.width(), device.height());
    cairo_clip(cr);
    cairo_set_matrix(cr, &user);
    cairo_push_group(cr);
    states_.push_back(nextState(true, true));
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
    cairo_t* cr = cairoContext(*this);
    const CairoPattern content = popGroupForDrawing(cr, held);
    cairo_set_source(cr, content.get());
    cairo_paint_with_alpha(cr, unitInterval(opacity));
    cairo_restore(cr);
}

void Canvas::endGroupMaskedBy(const Path& mask, FillRule rule) {
    const bool held = popGroupState();
    cairo_t* cr = cairoContext(*this);
    const CairoPattern content = popGroupForDrawing(cr, held);
    clip(mask, rule);
    cairo_set_source(cr, content.get());
    cairo_paint(cr);
    cairo_restore(cr);
}

void Canvas::endGroupMaskedBy(const Image& mask, const Rect& rawFrame, MaskSampling sampling) {
    const bool held = popGroupState();
    cairo_t* cr = cairoContext(*this);
    const CairoPattern content = popGroupForDrawing(cr, held);
    const Rect frame = rawFrame.standardized();
    if (mask.isEmpty() || frame.isEmpty()) {
        cairo_restore(cr);
        return;
    }
    const CairoSurface maskSurface = surfaceReading(mask);
    const CairoPattern maskPattern(cairo_pattern_create_for_surface(maskSurface.get()));
    // Padding inside a clip keeps the stretched mask's edges from fading into its surroundings.
    cairo_pattern_set_extend(maskPattern.get(), CAIRO_EXTEND_PAD);
    if (sampling == MaskSampling::bilinear) {
        cairo_pattern_set_filter(maskPattern.get(), CAIRO_FILTER_BILINEAR);
    }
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
