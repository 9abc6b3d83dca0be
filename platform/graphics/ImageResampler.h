#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace gfx {

/// Resamples premultiplied ARGB32 pixels to a new pixel size, separably: each axis that shrinks is
/// area-averaged (a box filter over the exact source footprint, so no source pixel is skipped), each axis
/// that grows is bilinear. Internal to the graphics module; `Image::resized` is the public face.
std::vector<std::uint32_t> resamplePremultiplied(std::span<const std::uint32_t> source, int sourceWidth,
                                                 int sourceHeight, int targetWidth, int targetHeight);

/// Where a row of target pixels samples its source, in 16.16 fixed point source pixels: the first pixel's
/// position (its top-left neighbour where it rounds down to) and the step from one pixel to the next.
struct SampledRow {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t stepX = 0;
    std::int32_t stepY = 0;
};

/// `out.size()` pixels of a row sampled bilinearly from premultiplied ARGB32 pixels, the edges clamped:
/// weights of 1/128 and sums truncated, as Cairo's own bilinear filter does, so the two agree but for the
/// rounding of the positions. Positions must stay within +-32767 pixels. Eight pixels a step on AVX2.
void sampleBilinearRow(std::span<const std::uint32_t> source, int sourceWidth, int sourceHeight, SampledRow row,
                       std::span<std::uint32_t> out);

/// One premultiplied ARGB32 pixel from float channels (alpha, red, green, blue; 0...255), rounded, with
/// each colour clamped to the alpha. Inline: it runs once a pixel of every resampled or blurred image.
inline std::uint32_t packPremultiplied(const float* value) {
    // Adding a half and truncating rounds the clamped, non-negative values without a libm call.
    const float alpha = std::clamp(value[0], 0.0F, 255.0F);
    const auto channel = [&](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0F, alpha) + 0.5F); };
    return static_cast<std::uint32_t>(alpha + 0.5F) << 24 | channel(value[1]) << 16 | channel(value[2]) << 8 |
           channel(value[3]);
}

} // namespace gfx
