#pragma once

#include <cstdint>

#include "graphics/Canvas.h"
#include "graphics/Image.h"
#include "graphics/Point.h"

#include "Layer.h"

namespace artwork {

/// A layer of cloud: where it sits, how much of the sky it covers, and how it is lit.
struct CloudStyle {
    std::uint64_t seed = 1;
    /// Cloud features across the width; larger is smaller clouds.
    double frequency = 2.5;
    /// How much of its band the layer covers, 0..1.
    double coverage = 0.5;
    /// Top and bottom of the band (unit heights); the layer fades out over `fade` beyond them.
    double top = 0.0, bottom = 1.0, fade = 0.15;
    /// Horizontal stretch: 1 is round, 3 long and flat.
    double stretch = 1.6;
    Rgb lit{1, 1, 1};
    Rgb shadow{0.55, 0.6, 0.7};
    double opacity = 1.0;
    /// Direction towards the light, in unit vectors of the picture (y downwards).
    gfx::Point light{0.3, -1.0};
    /// Edge softness, 0..1.
    double softness = 0.12;
};

/// A cloud layer of `width` x `height` pixels: noise shaped into billows and shaded towards the light.
gfx::Image clouds(int width, int height, const CloudStyle& style, double scale);

/// Fog banks rising from the bottom: density grows towards `floor` (a unit height).
gfx::Image fog(int width, int height, std::uint64_t seed, Rgb color, double floor, double density, double scale);

/// Stars over the canvas's `area`, denser towards the top, a few of them bright with a glow.
void stars(gfx::Canvas& canvas, const gfx::Rect& area, std::uint64_t seed, int count, double brightness);

/// A moon disc at `center` of `radius` points; `phase` < 1 cuts it to a crescent.
void moon(gfx::Canvas& canvas, gfx::Point center, double radius, double phase, std::uint64_t seed);

/// Rain streaks over the canvas: `count` near the viewer blurred, the rest crisp and faint.
void rain(gfx::Canvas& canvas, gfx::Size size, std::uint64_t seed, int count, double angle, double strength);

/// Snowflakes: small crisp ones far away and large, out-of-focus ones near.
void snow(gfx::Canvas& canvas, gfx::Size size, std::uint64_t seed, int count, double pelletShare = 0.0);

/// A row of conifer silhouettes standing on `baseline` (points from the top), filled down to the bottom.
void treeLine(gfx::Canvas& canvas, gfx::Size size, double baseline, double height, gfx::Color color, std::uint64_t seed);

/// A lightning bolt from `from` to about `to`, with branches and a glow.
void lightning(gfx::Canvas& canvas, gfx::Size size, gfx::Point from, gfx::Point to, std::uint64_t seed);

} // namespace artwork
