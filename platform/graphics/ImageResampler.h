#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace gfx {

/// Resamples premultiplied ARGB32 pixels to a new pixel size, separably: each axis that shrinks is
/// area-averaged (a box filter over the exact source footprint, so no source pixel is skipped), each axis
/// that grows is bilinear. Internal to the graphics module; `Image::resized` is the public face.
std::vector<std::uint32_t> resamplePremultiplied(std::span<const std::uint32_t> source, int sourceWidth,
                                                 int sourceHeight, int targetWidth, int targetHeight);

} // namespace gfx
