/*
 * Builds vector outlines as a list of move, line, cubic-curve and close elements. `current_` and
 * `subpathStart_` track where the next element starts and where a close returns to, and
 * `hasCurrentPoint_` decides whether a line or curve must first start a subpath. Rectangles,
 * rounded rectangles, ellipses, polygons, arcs and quadratic curves are all expressed through
 * those four element kinds, with curves stored as cubics. `contains` flattens the elements into
 * closed line segments and counts where a ray from the point toward +x crosses them.
 */
#include "graphics/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gfx {

namespace {

// The cubic Bézier control distance that best approximates a quarter circle.
constexpr double kappa = 0.5522847498307936;
// How far along each edge a continuous corner starts, in radii; about half again a circular corner.
constexpr double continuousCornerExtent = 1.528665;
// Both corner styles pass through the circular corner's diagonal point, r(1 - 1/sqrt 2) from each edge.
constexpr double diagonalInset = 1.0 - 1.0 / std::numbers::sqrt2;
// Each cubic becomes this many straight segments in `flattened`, so inside tests near a curve are
// off by that chord error.
constexpr int curveFlatteningSteps = 16;

Point along(Point corner, Point direction, double distance) {
    return {corner.x + direction.x * distance, corner.y + direction.y * distance};
}

/// One corner at `corner`, reached along `incoming` and left along `outgoing` (unit directions).
void addCorner(Path& path, Point corner, Point incoming, Point outgoing, double radius, RoundedCornerStyle style,
               double limit) {
    if (radius <= 0.0) {
        path.lineTo(corner);
        return;
    }
    const Point back{-incoming.x, -incoming.y};
    // Worked example, radius 10, limit 50: continuous gives extent min(15.29, 50) = 15.29 and
    // control (23.43 - 15.29) / 3 = 2.71. Circular gives extent 10 and control 4.48, which is (1 -
    // kappa) * 10, the quarter-circle Bézier.
    const double extent = style == RoundedCornerStyle::continuous ? std::min(continuousCornerExtent * radius, limit)
                                                                  : radius;
    // The control distance puts the curve's midpoint on the circular corner's diagonal point, so a
    // continuous corner whose extent is clamped down to its radius becomes exactly the circular one.
    const double control = (8.0 * diagonalInset * radius - extent) / 3.0;
    // The straight edge runs up to where the corner's curve begins; controls and end are measured
    // from the corner point itself.
    path.lineTo(along(corner, back, extent));
    path.curveTo(along(corner, back, control), along(corner, outgoing, control), along(corner, outgoing, extent));
}

/// The point at t of the cubic from `start` through the element's two controls to its end.
Point cubicPoint(Point start, const std::array<Point, 3>& p, double t) {
    const double u = 1.0 - t;
    const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    return {w0 * start.x + w1 * p[0].x + w2 * p[1].x + w3 * p[2].x, w0 * start.y + w1 * p[0].y + w2 * p[1].y + w3 * p[2].y};
}

struct Segment {
    Point from;
    Point to;
};

/// The outline as line segments, every subpath closed, for inside tests.
std::vector<Segment> flattened(const std::vector<PathElement>& elements) {
    std::vector<Segment> segments;
    Point current, start;
    bool open = false;
    // Adds the closing segment only when it has length, then returns to the start, so a repeated
    // close or move adds nothing twice.
    const auto closeSubpath = [&] {
        if (open && (current.x != start.x || current.y != start.y)) {
            segments.push_back({current, start});
        }
        current = start;
    };
    for (const PathElement& element : elements) {
        switch (element.kind) {
        case PathElement::Kind::moveTo:
            closeSubpath();
            start = current = element.points[0];
            open = true;
            break;
        case PathElement::Kind::lineTo:
            segments.push_back({current, element.points[0]});
            current = element.points[0];
            break;
        case PathElement::Kind::curveTo: {
            Point from = current;
            for (int step = 1; step <= curveFlatteningSteps; ++step) {
                // Samples from the curve's true start `current`, not from `from`, so rounding does
                // not accumulate along the curve.
                const Point to = cubicPoint(current, element.points, static_cast<double>(step) / curveFlatteningSteps);
                segments.push_back({from, to});
                from = to;
            }
            // Continues from the exact end point rather than the last sampled one.
            current = element.points[2];
            break;
        }
        case PathElement::Kind::close: closeSubpath(); break;
        }
    }
    // An unclosed trailing subpath is closed here too, so open outlines are tested as a fill would
    // cover them.
    closeSubpath();
    return segments;
}

} // namespace

Path Path::rect(const Rect& rect) {
    const Rect r = rect.standardized();
    Path path;
    path.moveTo({r.minX(), r.minY()}).lineTo({r.maxX(), r.minY()}).lineTo({r.maxX(), r.maxY()});
    path.lineTo({r.minX(), r.maxY()}).close();
    return path;
}

Path Path::roundedRect(const Rect& rect, double radius, RoundedCornerStyle style, RectCorners corners) {
    const Rect r = rect.standardized();
    // NaN becomes 0 and the radius is clamped to half the shorter side; for example, a 100 by 40
    // rect with radius 30 uses 20, giving a capsule.
    const double limit = std::min(r.width(), r.height()) / 2.0;
    radius = std::clamp(std::isnan(radius) ? 0.0 : radius, 0.0, limit);
    if (radius == 0.0) {
        return Path::rect(r);
    }
    const auto cornerRadius = [&](bool rounded) { return rounded ? radius : 0.0; };
    Path path;
    // Starting mid top edge lets each corner's `lineTo` draw the edge leading into it, and `close`
    // draws the last half of the top edge.
    path.moveTo({r.midX(), r.minY()});
    // Passing `limit` keeps a continuous corner's extent within half the shorter side, so two
    // corners on that side at most meet at its middle.
    addCorner(path, {r.maxX(), r.minY()}, {1, 0}, {0, 1}, cornerRadius(corners.topRight), style, limit);
    addCorner(path, {r.maxX(), r.maxY()}, {0, 1}, {-1, 0}, cornerRadius(corners.bottomRight), style, limit);
    addCorner(path, {r.minX(), r.maxY()}, {-1, 0}, {0, -1}, cornerRadius(corners.bottomLeft), style, limit);
    addCorner(path, {r.minX(), r.minY()}, {0, -1}, {1, 0}, cornerRadius(corners.topLeft), style, limit);
    return path.close();
}

Path Path::ellipse(const Rect& rect) {
    const Rect r = rect.standardized();
    const double rx = r.width() / 2.0, ry = r.height() / 2.0, cx = r.midX(), cy = r.midY();
    const double kx = kappa * rx, ky = kappa * ry;
    Path path;
    path.moveTo({cx + rx, cy});
    path.curveTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    path.curveTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    path.curveTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    path.curveTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
    return path.close();
}

Path Path::polygon(std::span<const Point> points) {
    Path path;
    // Fewer than two points yield the empty path, not a lone move.
    if (points.size() < 2) {
        return path;
    }
    path.moveTo(points.front());
    for (const Point& point : points.subspan(1)) {
        path.lineTo(point);
    }
    return path.close();
}

Path& Path::moveTo(Point point) {
    elements_.push_back({PathElement::Kind::moveTo, {point}});
    current_ = subpathStart_ = point;
    hasCurrentPoint_ = true;
    return *this;
}

Path& Path::lineTo(Point point) {
    // A line with no current point just starts a subpath there.
    if (!hasCurrentPoint_) {
        return moveTo(point);
    }
    elements_.push_back({PathElement::Kind::lineTo, {point}});
    current_ = point;
    return *this;
}

Path& Path::curveTo(Point control1, Point control2, Point end) {
    if (!hasCurrentPoint_) {
        // A curve with no current point starts its subpath at the first control.
        moveTo(control1);
    }
    elements_.push_back({PathElement::Kind::curveTo, {control1, control2, end}});
    current_ = end;
    return *this;
}

Path& Path::quadCurveTo(Point control, Point end) {
    if (!hasCurrentPoint_) {
        moveTo(control);
    }
    const Point start = current_;
    // Degree elevation: each cubic control lies two thirds of the way from an end point toward the
    // quadratic control.
    const Point c1{start.x + 2.0 / 3.0 * (control.x - start.x), start.y + 2.0 / 3.0 * (control.y - start.y)};
    const Point c2{end.x + 2.0 / 3.0 * (control.x - end.x), end.y + 2.0 / 3.0 * (control.y - end.y)};
    return curveTo(c1, c2, end);
}

Path& Path::addArc(Point center, double radius, double startAngle, double endAngle, ArcDirection direction) {
    constexpr double turn = 2.0 * std::numbers::pi;
    double sweep = endAngle - startAngle;
    if (direction == ArcDirection::clockwise) {
        // Clockwise sweeps are brought into [0, turn), and a sweep of a turn or more stays one
        // full turn. Example: start 0, end -pi/2 gives -pi/2 - 2pi * floor(-0.25) = 3pi/2.
        sweep = sweep >= turn ? turn : sweep - turn * std::floor(sweep / turn);
    } else {
        sweep = sweep <= -turn ? -turn : sweep - turn * std::ceil(sweep / turn);
    }
    const auto pointAt = [&](double angle) {
        return Point{center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
    };
    lineTo(pointAt(startAngle));
    // Pieces of at most a quarter turn; the 1e-9 keeps a sweep of exactly pi/2 from rounding up to
    // two pieces. A 3pi/2 sweep gives 3.
    const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2.0) - 1e-9)));
    const double step = sweep / segments;
    // Control length for an arc of `step`: for pi/2 it is 0.5523 * radius, matching kappa. A
    // negative step makes k negative, flipping the tangents.
    const double k = 4.0 / 3.0 * std::tan(step / 4.0) * radius;
    // A zero sweep adds only the joining line.
    for (int index = 0; index < segments && sweep != 0.0; ++index) {
        const double a0 = startAngle + index * step, a1 = a0 + step;
        const Point p0 = pointAt(a0), p3 = pointAt(a1);
        // The tangent at angle a is (-sin a, cos a); the first control lies ahead of p0 along it,
        // the second behind p3.
        curveTo({p0.x - k * std::sin(a0), p0.y + k * std::cos(a0)}, {p3.x + k * std::sin(a1), p3.y - k * std::cos(a1)}, p3);
    }
    return *this;
}

Path& Path::close() {
    // Without a current point there is nothing to close, so no element is added.
    if (hasCurrentPoint_) {
        elements_.push_back({PathElement::Kind::close, {}});
        current_ = subpathStart_;
    }
    return *this;
}

Path& Path::append(const Path& other) {
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
    // Appending a path with no current point keeps this path's own current point and subpath
    // start.
    if (other.hasCurrentPoint_) {
        current_ = other.current_;
        subpathStart_ = other.subpathStart_;
        hasCurrentPoint_ = true;
    }
    return *this;
}

Path Path::transformed(const AffineTransform& transform) const {
    Path result = *this;
    for (PathElement& element : result.elements_) {
        for (Point& point : element.points) {
            point = transform.apply(point);
        }
    }
    // The build state is mapped too, so further elements continue in the transformed space.
    result.current_ = transform.apply(current_);
    result.subpathStart_ = transform.apply(subpathStart_);
    return result;
}

Rect Path::boundingBox() const {
    Rect box = Rect::null();
    for (const PathElement& element : elements_) {
        // A close carries no real points, so its zeroed array must not pull the box toward the
        // origin.
        const int count = element.kind == PathElement::Kind::curveTo ? 3 : element.kind == PathElement::Kind::close ? 0 : 1;
        for (int index = 0; index < count; ++index) {
            box = box.unionWith(Rect(element.points[index], Size{}));
        }
    }
    return box;
}

bool Path::contains(Point point, FillRule rule) const {
    int winding = 0;
    int crossings = 0;
    for (const Segment& segment : flattened(elements_)) {
        // Half-open test: a vertex exactly on the ray's height counts once, and horizontal
        // segments never count.
        const bool upward = segment.from.y <= point.y && segment.to.y > point.y;
        const bool downward = segment.to.y <= point.y && segment.from.y > point.y;
        if (!upward && !downward) {
            continue;
        }
        // The divisor is non-zero here, since an upward or downward segment has differing end
        // heights.
        const double t = (point.y - segment.from.y) / (segment.to.y - segment.from.y);
        if (segment.from.x + t * (segment.to.x - segment.from.x) > point.x) {
            winding += upward ? 1 : -1;
            ++crossings;
        }
    }
    // Non-zero uses the signed winding sum; even-odd only the parity of the crossings.
    return rule == FillRule::nonZero ? winding != 0 : (crossings % 2) == 1;
}

} // namespace gfx
