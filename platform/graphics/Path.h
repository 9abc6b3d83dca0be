#pragma once

#include <array>
#include <span>
#include <vector>

#include "graphics/AffineTransform.h"
#include "graphics/Point.h"
#include "graphics/Rect.h"

namespace gfx {

/// Which points a path's fill covers where its outline crosses itself.
enum class FillRule { nonZero, evenOdd };

/// How a rounded rectangle's corners curve: `circular` is a quarter circle; `continuous` is the
/// platform's smoother corner, whose curvature eases in from the straight edge (it starts further
/// along each edge than a circular corner of the same radius).
enum class RoundedCornerStyle { circular, continuous };

/// The turning direction of an arc; clockwise means increasing angles on the y-down screen.
enum class ArcDirection { clockwise, counterClockwise };

/// Which corners of a rectangle to round.
struct RectCorners {
    bool topLeft = true;
    bool topRight = true;
    bool bottomLeft = true;
    bool bottomRight = true;

    static constexpr RectCorners all() { return {}; }
    static constexpr RectCorners none() { return {false, false, false, false}; }
};

/// One step of a path outline. Arcs, ellipses and quadratic curves are stored as cubic Béziers.
struct PathElement {
    enum class Kind { moveTo, lineTo, curveTo, close };
    Kind kind = Kind::moveTo;
    /// moveTo/lineTo use points[0]; curveTo uses both controls then the end point.
    std::array<Point, 3> points{};

    bool operator==(const PathElement&) const = default;
};

/// A vector outline in points: a value built from moves, lines, curves and closes.
class Path {
public:
    /// The empty path.
    Path() = default;

    /// A closed rectangle, clockwise from its top-left corner.
    static Path rect(const Rect& rect);
    /// A rounded rectangle; the radius is clamped to half the shorter side, so a large radius on a
    /// square gives a circle and on a bar a capsule.
    static Path roundedRect(const Rect& rect, double radius, RoundedCornerStyle style = RoundedCornerStyle::continuous,
                            RectCorners corners = RectCorners::all());
    /// The ellipse inscribed in the rectangle.
    static Path ellipse(const Rect& rect);
    /// A closed polygon through the points (none for fewer than two).
    static Path polygon(std::span<const Point> points);

    /// Starts a new subpath at the point.
    Path& moveTo(Point point);
    /// A straight line from the current point (starts a subpath when there is none).
    Path& lineTo(Point point);
    /// A cubic Bézier curve from the current point.
    Path& curveTo(Point control1, Point control2, Point end);
    /// A quadratic curve from the current point (kept as the equivalent cubic).
    Path& quadCurveTo(Point control, Point end);
    /// An arc of a circle; it joins the current point with a line, or starts the subpath. A sweep is at
    /// most one full turn.
    Path& addArc(Point center, double radius, double startAngle, double endAngle, ArcDirection direction);
    /// Closes the current subpath back to its first point.
    Path& close();
    /// Appends another path's elements.
    Path& append(const Path& other);

    /// The path with every point mapped through the transform.
    Path transformed(const AffineTransform& transform) const;
    /// The box of all points, control points included; null for the empty path.
    Rect boundingBox() const;
    /// True when the path has no elements.
    bool isEmpty() const { return elements_.empty(); }
    /// The point's inside-ness under the fill rule (curves flattened, as a fill would cover them).
    bool contains(Point point, FillRule rule = FillRule::nonZero) const;
    /// The elements in order.
    const std::vector<PathElement>& elements() const { return elements_; }

    /// Equal when the elements are.
    bool operator==(const Path&) const = default;

private:
    std::vector<PathElement> elements_;
    Point current_;
    Point subpathStart_;
    bool hasCurrentPoint_ = false;
};

} // namespace gfx
