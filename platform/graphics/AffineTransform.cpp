/*
 * Builds 2-D affine transforms, composes them and maps points, sizes and rectangles through them.
 * Each before-style helper builds a one-step transform and concatenates this one after it, so the
 * new step runs first.
 */
#include "graphics/AffineTransform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gfx {

AffineTransform AffineTransform::rotation(double angle) {
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    return {cosine, sine, -sine, cosine, 0.0, 0.0};
}

AffineTransform AffineTransform::concatenating(const AffineTransform& next) const {
    const AffineTransform& n = next;
    // Row-vector product of this and next: translation(1, 0) then scale(2, 2) gives tx = 1 * 2 =
    // 2, so (0, 0) maps to (2, 0).
    return {a * n.a + b * n.c,   a * n.b + b * n.d,           c * n.a + d * n.c,
            c * n.b + d * n.d,   tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
}

AffineTransform AffineTransform::rotated(double angle) const { return rotation(angle).concatenating(*this); }

AffineTransform AffineTransform::translatedBy(double x, double y) const {
    return translation(x, y).concatenating(*this);
}

AffineTransform AffineTransform::scaledBy(double x, double y) const { return scale(x, y).concatenating(*this); }

AffineTransform AffineTransform::inverted() const {
    const double determinant = a * d - b * c;
    // A zero or non-finite determinant would give infinities or NaN.
    if (determinant == 0.0 || !std::isfinite(determinant)) {
        return *this;
    }
    const double ia = d / determinant;
    const double ib = -b / determinant;
    const double ic = -c / determinant;
    const double id = a / determinant;
    // The offset is the original one sent through the inverse linear part and negated:
    // translation(3, 5) gives (-3, -5).
    return {ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}

Point AffineTransform::apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

Size AffineTransform::apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }

Rect AffineTransform::apply(const Rect& rect) const {
    if (rect.isNull()) {
        return rect;
    }
    // Bounding all four corners covers rotation and shear: a quarter turn maps (0, 0, 2, 1) to
    // about (-1, 0, 1, 2).
    const std::array<Point, 4> corners{apply(Point{rect.minX(), rect.minY()}), apply(Point{rect.maxX(), rect.minY()}),
                                       apply(Point{rect.minX(), rect.maxY()}), apply(Point{rect.maxX(), rect.maxY()})};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

} // namespace gfx
