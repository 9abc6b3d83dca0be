#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "graphics/Image.h"

namespace gfx {

/// The gaussian blur of an image, same size and scale. `radiusPoints` is a blur radius:
/// a gaussian with sigma = radius / 2, in points (so radius x scale / 2 pixels). Edge pixels extend
/// outwards, so an opaque picture stays opaque to its edges. Large radii are computed at reduced
/// resolution (the effective radius kept at about 9 pixels) and scaled back up. Results are cached by
/// (pixels, scale, radius) in a small least-recently-used cache; a radius <= 0 returns the image.
Image blurred(const Image& image, double radiusPoints);

/// The styles of the blur-effect view that the product uses.
enum class BlurStyle { none, light, dark };

/// The look of a blur-effect view over a picture.
class VisualEffect {
public:
    /// The blur radius, in points, at amount 1.
    static constexpr double maximumRadius = 30.0;

    /// The picture as the effect shows it: `none` (or amount 0) returns it unchanged; otherwise it is
    /// blurred with radius `maximumRadius` x amount; `light` then raises the saturation by up to 80%
    /// and lays white over it at up to 30% opacity, `dark` lays near-black (0.1 grey) over it at up to
    /// 50%. `amount` is clamped to [0, 1]. Results are cached like `blurred`'s.
    static Image apply(const Image& image, BlurStyle style, double amount);
};

/// How the blur reads beyond the edges.
enum class BlurEdges {
    /// Outside is transparent (shadows, masks).
    transparent,
    /// Outside repeats the edge pixel (pictures).
    clamp,
};

namespace detail {

/// Blurs interleaved float channels in place with three box passes a direction, approximating a gaussian
/// of `sigma` pixels. Premultiplied data stays premultiplied.
void threeBoxBlur(std::vector<float>& values, int width, int height, int channels, double sigma, BlurEdges edges);

/// The same blur as `blurred` through the float passes, always at full resolution and uncached: the
/// reference the reduced-resolution and byte paths are measured against.
Image blurredFullResolution(const Image& image, double radiusPoints);

/// `threeBoxBlur` of premultiplied ARGB32 pixels, on their bytes in integer running sums: rounded once, so
/// within a level of the float passes. None when the boxes are too wide for its 32-bit sums (a sigma over
/// about 11 pixels). What `blurred` and `VisualEffect::apply` run at full resolution.
std::optional<std::vector<std::uint32_t>> threeBoxBlurBytes(std::span<const std::uint32_t> pixels, int width,
                                                            int height, double sigma, BlurEdges edges);

/// `VisualEffect::apply` through the float passes at full resolution, uncached: the byte path's reference.
Image visualEffectFullResolution(const Image& image, BlurStyle style, double amount);

/// The whole factor a blur of `sigma` pixels shrinks its picture by at reduced resolution: a power of two
/// that leaves the small blur an effective radius of about 9 pixels; 1 when the blur is too small to shrink.
int reducedBlurFactor(double sigma);

/// The sigma, in small pixels, that blurs a copy shrunk by `factor` (block means) so that, grown back
/// bilinearly, it matches a blur of `sigma` pixels: the shrinking and growing add a variance of their own.
double reducedSigma(double sigma, int factor);

/// `blurred` without the cache.
Image blurredUncached(const Image& image, double radiusPoints);

} // namespace detail

} // namespace gfx
