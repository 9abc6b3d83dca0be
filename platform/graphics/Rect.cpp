/*
 * Geometry for rectangles whose size may be negative: every edge, width and height accessor reads
 * the standardized box, so the rectangle operations work on min/max edges whatever the stored
 * sign. The null rectangle carries infinity in its origin; most operations test for it first and
 * either pass it through or return it. `appendDifference` uses `intersection` to split a box
 * around a hole.
 */
#include "graphics/Rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gfx {

Rect Rect::null() {
    // Infinite origin is the null marker that `isNull` tests; adding any finite offset keeps it
    // infinite.
    constexpr double infinity = std::numeric_limits<double>::infinity();
    return Rect(infinity, infinity, 0.0, 0.0);
}

// With a negative size the origin is the max edge: Rect(10, 0, -4, 2) gives minX 6, maxX 10, width
// 4.
double Rect::minX() const { return std::min(origin.x, origin.x + size.width); }
double Rect::maxX() const { return std::max(origin.x, origin.x + size.width); }
double Rect::midX() const { return origin.x + size.width / 2.0; }
double Rect::minY() const { return std::min(origin.y, origin.y + size.height); }
double Rect::maxY() const { return std::max(origin.y, origin.y + size.height); }
double Rect::midY() const { return origin.y + size.height / 2.0; }
double Rect::width() const { return std::abs(size.width); }
double Rect::height() const { return std::abs(size.height); }

bool Rect::isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }

bool Rect::isEmpty() const { return isNull() || size.width == 0.0 || size.height == 0.0; }

Rect Rect::standardized() const {
    if (isNull()) {
        return *this;
    }
    return Rect(minX(), minY(), width(), height());
}

Rect Rect::insetBy(double dx, double dy) const {
    if (isNull()) {
        return *this;
    }
    const Rect s = standardized();
    // Shrinks both sides of each axis, so the size loses twice the inset: (0, 0, 10, 10) inset by
    // 3 gives (3, 3, 4, 4); inset by 6 gives width -2 and so the null rectangle.
    const Rect inset(s.origin.x + dx, s.origin.y + dy, s.size.width - 2.0 * dx, s.size.height - 2.0 * dy);
    return (inset.size.width < 0.0 || inset.size.height < 0.0) ? null() : inset;
}

Rect Rect::insetBy(const EdgeInsets& insets) const {
    return Rect(origin.x + insets.left, origin.y + insets.top, size.width - insets.left - insets.right,
                size.height - insets.top - insets.bottom);
}

Rect Rect::offsetBy(double dx, double dy) const {
    if (isNull()) {
        return *this;
    }
    return Rect(origin.x + dx, origin.y + dy, size.width, size.height);
}

Rect Rect::integral() const {
    if (isNull()) {
        return *this;
    }
    // Floors the min edges and ceils the max edges: (0.5, 1.2, 2, 2) becomes (0, 1, 3, 3).
    const double x = std::floor(minX());
    const double y = std::floor(minY());
    return Rect(x, y, std::ceil(maxX()) - x, std::ceil(maxY()) - y);
}

Rect Rect::intersection(const Rect& other) const {
    if (isNull() || other.isNull()) {
        return null();
    }
    // The `<=` tests make rectangles that only touch count as disjoint: (0, 0, 10, 10) and (10, 0,
    // 5, 5) give null.
    if (maxX() <= other.minX() || other.maxX() <= minX() || maxY() <= other.minY() || other.maxY() <= minY()) {
        return null();
    }
    const double x = std::max(minX(), other.minX());
    const double y = std::max(minY(), other.minY());
    return Rect(x, y, std::min(maxX(), other.maxX()) - x, std::min(maxY(), other.maxY()) - y);
}

Rect Rect::unionWith(const Rect& other) const {
    // A null side contributes nothing, so the union is just the other rectangle, standardized.
    if (isNull()) {
        return other.standardized();
    }
    if (other.isNull()) {
        return standardized();
    }
    const double x = std::min(minX(), other.minX());
    const double y = std::min(minY(), other.minY());
    return Rect(x, y, std::max(maxX(), other.maxX()) - x, std::max(maxY(), other.maxY()) - y);
}

bool Rect::intersects(const Rect& other) const { return !intersection(other).isNull(); }

bool Rect::contains(Point point) const {
    // Half-open: a point on the max edge is outside, so adjacent rectangles never both contain it.
    return !isNull() && point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
}

bool Rect::contains(const Rect& other) const {
    if (isNull() || other.isNull()) {
        return false;
    }
    return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() && other.maxY() <= maxY();
}

void appendDifference(const Rect& box, const Rect& hole, std::vector<Rect>& out) {
    const Rect cut = box.intersection(hole);
    // No overlap leaves the box whole.
    if (cut.isNull() || cut.isEmpty()) {
        out.push_back(box);
        return;
    }
    // Top and bottom strips span the full box width; left and right strips span only the cut's
    // height, so the pieces never overlap. Box (0, 0, 10, 10) with hole (2, 3, 4, 4) gives (0, 0,
    // 10, 3), (0, 7, 10, 3), (0, 3, 2, 4) and (6, 3, 4, 4).
    const Rect parts[] = {
        Rect{box.minX(), box.minY(), box.width(), cut.minY() - box.minY()},
        Rect{box.minX(), cut.maxY(), box.width(), box.maxY() - cut.maxY()},
        Rect{box.minX(), cut.minY(), cut.minX() - box.minX(), cut.height()},
        Rect{cut.maxX(), cut.minY(), box.maxX() - cut.maxX(), cut.height()},
    };
    for (const Rect& part : parts) {
        // Drops strips of zero extent, where the hole reaches that side of the box.
        if (part.width() > 0 && part.height() > 0) {
            out.push_back(part);
        }
    }
}

} // namespace gfx
