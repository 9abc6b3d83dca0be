#pragma once

#include "graphics/Color.h"
#include "graphics/Size.h"

namespace gfx {

/// A drop shadow as a layer describes one; the defaults draw nothing (the opacity is 0).
struct Shadow {
    Color color = Color::black();
    /// Multiplies the colour's alpha; in [0, 1].
    double opacity = 0.0;
    /// The blur radius in points; drawn as a gaussian with sigma = radius / 2.
    double radius = 3.0;
    /// How far the shadow is moved from the content, in points of the drawing's user space.
    Size offset{0.0, -3.0};

    /// True when the shadow would put any colour on the canvas.
    bool isVisible() const { return opacity > 0.0 && color.alphaComponent() > 0.0; }
    /// The gaussian sigma, in points, that the radius stands for.
    double sigma() const { return radius > 0.0 ? radius / 2.0 : 0.0; }

    bool operator==(const Shadow&) const = default;
};

} // namespace gfx
