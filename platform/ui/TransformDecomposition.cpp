/*
 * Converts an affine matrix into translation, scale, shear and angle, and composes those parts
 * back into the matrix.
 */
#include "ui/TransformDecomposition.h"

#include <cmath>

namespace ui {

TransformDecomposition TransformDecomposition::of(const gfx::AffineTransform& t) {
    TransformDecomposition parts;
    parts.translationX = t.tx;
    parts.translationY = t.ty;
    parts.scaleX = std::hypot(t.a, t.b);
    // A degenerate first column has no direction; the second column then carries everything.
    parts.angle = parts.scaleX > 0.0 ? std::atan2(t.b, t.a) : 0.0;
    const double cosine = std::cos(parts.angle);
    const double sine = std::sin(parts.angle);
    // The second column turned back by the angle gives shear and scaleY: a quarter turn (a 0, b 1,
    // c -1, d 0) gives angle pi/2, scaleX 1, shear 0, scaleY 1, and `compose` rebuilds those same
    // four numbers.
    parts.shear = t.c * cosine + t.d * sine;
    parts.scaleY = -t.c * sine + t.d * cosine;
    return parts;
}

gfx::AffineTransform TransformDecomposition::compose() const {
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    return {cosine * scaleX,
            sine * scaleX,
            cosine * shear - sine * scaleY,
            sine * shear + cosine * scaleY,
            translationX,
            translationY};
}

} // namespace ui
