#pragma once

#include <vector>

#include "graphics/EdgeInsets.h"
#include "graphics/Point.h"
#include "graphics/Size.h"

namespace gfx {

/// A rectangle: an origin and a size, in points, in whatever space the caller names.
///
/// The size may be negative; the min/mid/max accessors and `width()`/`height()` read the standardized
/// rectangle. The null rectangle (`Rect::null()`, origin at infinity) is what an
/// empty intersection gives; it is also empty.
struct Rect {
    Point origin;
    Size size;

    /// The zero rectangle.
    constexpr Rect() = default;
    constexpr Rect(Point origin, Size size) : origin(origin), size(size) {}
    constexpr Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    /// The rectangle at the origin with zero size.
    static constexpr Rect zero() { return {}; }
    /// The null rectangle: no position at all. Unions ignore it; intersections with it are null.
    static Rect null();

    /// The edges and centre of the standardized rectangle.
    double minX() const;
    double midX() const;
    double maxX() const;
    double minY() const;
    double midY() const;
    double maxY() const;
    /// The standardized (never negative) width and height.
    double width() const;
    double height() const;

    /// True for the null rectangle.
    bool isNull() const;
    /// True for the null rectangle and for any rectangle of zero width or height.
    bool isEmpty() const;

    /// The same rectangle with a non-negative size.
    Rect standardized() const;
    /// Shrinks (or, with negative values, grows) each side; null when that leaves a negative size.
    Rect insetBy(double dx, double dy) const;
    /// Moves each edge inwards by the insets; the size may turn negative (no null result).
    Rect insetBy(const EdgeInsets& insets) const;
    /// The rectangle moved by (dx, dy); the null rectangle stays null.
    Rect offsetBy(double dx, double dy) const;
    /// The smallest rectangle with whole-number edges that contains this one.
    Rect integral() const;
    /// The overlap of two rectangles; null when they do not overlap (touching edges do not).
    Rect intersection(const Rect& other) const;
    /// The smallest rectangle containing both; the null rectangle is ignored.
    Rect unionWith(const Rect& other) const;
    /// True when the intersection is not null.
    bool intersects(const Rect& other) const;
    /// Half-open containment: the min edges are inside, the max edges are not.
    bool contains(Point point) const;
    /// True when `other` lies wholly inside (edges may coincide); never for null rectangles.
    bool contains(const Rect& other) const;

    /// Exact comparison of origin and size as stored.
    constexpr bool operator==(const Rect&) const = default;
};

/// Appends what of `box` lies outside `hole`: up to four disjoint rectangles, above, below, left and
/// right of it (`box` itself when they do not overlap, nothing when it lies wholly inside).
void appendDifference(const Rect& box, const Rect& hole, std::vector<Rect>& out);

} // namespace gfx
