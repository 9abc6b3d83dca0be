#pragma once

#include <vector>

#include "graphics/Image.h"

namespace artwork {

/// A straight RGB colour with float components in [0, 1].
struct Rgb {
    float r = 0, g = 0, b = 0;
};

/// Mixes two colours: `t` = 0 gives `a`, 1 gives `b`.
Rgb mix(Rgb a, Rgb b, double t);

/// A colour from a hex literal such as 0x1e4d8c.
constexpr Rgb hex(unsigned value) {
    return {((value >> 16) & 255) / 255.0f, ((value >> 8) & 255) / 255.0f, (value & 255) / 255.0f};
}

/// One stop of a vertical sky gradient: a height in [0, 1] (0 at the top) and its colour.
struct SkyStop {
    double at;
    Rgb color;
};

/// A float picture with premultiplied alpha, for the per-pixel parts of the artwork (sky gradients,
/// glows, clouds, fog) before they become images that the canvas draws.
class Layer {
public:
    Layer(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    /// Fills the layer opaquely with a vertical gradient through `stops` (ascending).
    void fillVertical(const std::vector<SkyStop>& stops);
    /// Adds light around (x, y) (in unit coordinates of the layer): a soft disc falling off over
    /// `radius` (a fraction of the width), at `strength`.
    void addGlow(double x, double y, double radius, Rgb color, double strength);
    /// Lays `color` at `alpha` (0..1) over the pixel at (x, y).
    void blend(int x, int y, Rgb color, double alpha);

    /// The layer as an image at `scale`; the conversion to 8 bits is dithered so that gradients do not
    /// band. Deterministic.
    gfx::Image image(double scale) const;

private:
    int width_;
    int height_;
    std::vector<float> pixels_; // r, g, b, a premultiplied
};

} // namespace artwork
