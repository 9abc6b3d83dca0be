#pragma once

#include "graphics/AffineTransform.h"

namespace ui {

/// An affine transform split into the steps that animate well: scale and shear, then a rotation, then a
/// translation. `compose()` gives back the transform.
///
/// The linear part [a c; b d] is taken as rotation(angle) x [scaleX shear; 0 scaleY]: scaleX is the
/// length of the first column, angle its direction, and shear and scaleY what is left. A reflection shows
/// as a negative scaleY. Interpolating these six numbers keeps a turning view rigid (it does not shrink
/// half-way through a quarter turn as the matrix components would).
struct TransformDecomposition {
    double translationX = 0.0;
    double translationY = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double shear = 0.0;
    /// Radians, in (-pi, pi].
    double angle = 0.0;

    static TransformDecomposition of(const gfx::AffineTransform& transform);
    gfx::AffineTransform compose() const;
};

} // namespace ui
