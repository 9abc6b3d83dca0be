/*
 * Provides a floating-point RGBA pixel field for soft sky effects, plus colour mixing. Pixels are
 * stored row by row, four floats each. fillVertical() lays down an opaque gradient, addGlow()
 * screen-blends radial light over it, and blend() composites single pixels. image() converts the
 * floats to dithered 8-bit premultiplied ARGB for drawing.
 */
#include "Layer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace artwork {
namespace {

// A cheap integer hash of the pixel position. It gives each pixel a fixed, unrelated dither
// offset.
std::uint32_t ditherHash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

std::uint32_t toByte(float value, float dither) {
    // Adding a dither in [0, 1) before flooring breaks up banding. For example, 0.5 becomes 127.5,
    // which floors to 127 or 128 depending on the pixel.
    return static_cast<std::uint32_t>(std::clamp(std::floor(value * 255.0f + dither), 0.0f, 255.0f));
}

} // namespace

Rgb mix(Rgb a, Rgb b, double t) {
    const auto f = static_cast<float>(std::clamp(t, 0.0, 1.0));
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

Layer::Layer(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

void Layer::fillVertical(const std::vector<SkyStop>& stops) {
    for (int y = 0; y < height_; ++y) {
        // Samples at the pixel centre and finds the first stop at or below t. stops must not be
        // empty. Example: stops at 0 and 0.5, height 100, y 24 gives t 0.245, local 0.49, and
        // smoothstep 0.485.
        const double t = (y + 0.5) / height_;
        std::size_t next = 0;
        while (next < stops.size() && stops[next].at < t) {
            ++next;
        }
        Rgb color;
        if (next == 0) {
            color = stops.front().color;
        } else if (next == stops.size()) {
            color = stops.back().color;
        } else {
            const auto& a = stops[next - 1];
            const auto& b = stops[next];
            // The max() keeps two stops at the same position from dividing by zero.
            const double local = (t - a.at) / std::max(b.at - a.at, 1e-9);
            color = mix(a.color, b.color, local * local * (3 - 2 * local));
        }
        for (int x = 0; x < width_; ++x) {
            float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
            p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = 1.0f;
        }
    }
}

void Layer::addGlow(double x, double y, double radius, Rgb color, double strength) {
    // The radius is scaled by width on both axes, so the glow stays round on tall layers.
    const double cx = x * width_, cy = y * height_, r = radius * width_;
    for (int py = 0; py < height_; ++py) {
        for (int px = 0; px < width_; ++px) {
            const double dx = px + 0.5 - cx, dy = py + 0.5 - cy;
            const double d2 = (dx * dx + dy * dy) / (r * r);
            // At one radius (d2 = 1) the light is strength × e^-2.5 / 7, about 0.0117 of the
            // strength. Pixels below 1e-4 are skipped.
            const double light = strength * std::exp(-d2 * 2.5) / (1.0 + 6.0 * d2);
            if (light < 1e-4) {
                continue;
            }
            float* p = &pixels_[(static_cast<std::size_t>(py) * width_ + px) * 4];
            // Screen blend: light brightens without clipping harshly.
            p[0] = 1 - (1 - p[0]) * static_cast<float>(1 - light * color.r);
            p[1] = 1 - (1 - p[1]) * static_cast<float>(1 - light * color.g);
            p[2] = 1 - (1 - p[2]) * static_cast<float>(1 - light * color.b);
            p[3] = std::max(p[3], static_cast<float>(std::min(light, 1.0)));
        }
    }
}

void Layer::blend(int x, int y, Rgb color, double alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    const auto a = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
    float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    // Source-over compositing. Coordinates outside the field are ignored, and alpha is clamped to
    // [0, 1].
    p[0] = color.r * a + p[0] * (1 - a);
    p[1] = color.g * a + p[1] * (1 - a);
    p[2] = color.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

gfx::Image Layer::image(double scale) const {
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
            const float* p = &pixels_[i * 4];
            const float dither = (ditherHash(x, y) & 0xffff) / 65536.0f;
            const std::uint32_t a = toByte(p[3], dither);
            // Premultiplied colour must never exceed alpha.
            const auto channel = [&](float v) { return std::min(toByte(v, dither), a); };
            argb[i] = (a << 24) | (channel(p[0]) << 16) | (channel(p[1]) << 8) | channel(p[2]);
        }
    }
    return gfx::Image::fromPremultipliedPixels(width_, height_, std::move(argb), scale);
}

} // namespace artwork
