#pragma once

#include "graphics/Point.h"
#include "graphics/Rect.h"
#include "graphics/Size.h"

namespace gfx {

/// A 2-D affine transform: point' = (a*x + c*y + tx, b*x + d*y + ty).
///
/// Angles are radians; a positive angle turns clockwise on the y-down screen. The composition order:
/// `translatedBy`, `scaledBy` and `rotated` put the new step BEFORE this transform
/// (`t.translatedBy(x, y) == translation(x, y).concatenating(t)`), and `t1.concatenating(t2)` maps a
/// point through t1, then t2.
struct AffineTransform {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;

    /// The transform that changes nothing.
    static constexpr AffineTransform identity() { return {}; }
    /// A turn by `angle` radians, clockwise on screen: (cos, sin, -sin, cos, 0, 0).
    static AffineTransform rotation(double angle);
    /// A move by (x, y).
    static constexpr AffineTransform translation(double x, double y) { return {1.0, 0.0, 0.0, 1.0, x, y}; }
    /// A scale about the origin.
    static constexpr AffineTransform scale(double x, double y) { return {x, 0.0, 0.0, y, 0.0, 0.0}; }

    /// This transform followed by `next`: the result maps p to next(this(p)).
    AffineTransform concatenating(const AffineTransform& next) const;
    /// A rotation applied before this transform.
    AffineTransform rotated(double angle) const;
    /// A translation applied before this transform.
    AffineTransform translatedBy(double x, double y) const;
    /// A scale applied before this transform.
    AffineTransform scaledBy(double x, double y) const;
    /// The inverse; a transform that cannot be inverted (zero determinant) is returned unchanged.
    AffineTransform inverted() const;
    /// True when this is exactly the identity.
    bool isIdentity() const { return *this == identity(); }

    /// The point mapped through the transform.
    Point apply(Point point) const;
    /// The size mapped through the linear part only (no translation).
    Size apply(Size size) const;
    /// The bounding box of the rectangle's four transformed corners; null stays null.
    Rect apply(const Rect& rect) const;

    /// Exact comparison of the six components.
    constexpr bool operator==(const AffineTransform&) const = default;
};

} // namespace gfx
