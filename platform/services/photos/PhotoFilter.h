#pragma once

#include <span>
#include <string_view>

#include "graphics/Image.h"

namespace photos {

/// The colour filters of the filter step.
enum class PhotoFilter { none, mono, sepia, warm, cool };

/// Every filter in the order the filter step offers them ("none" first).
std::span<const PhotoFilter> allPhotoFilters();
/// The name the filter step shows: "None", "Mono", "Sepia", "Warm", "Cool".
std::string_view photoFilterName(PhotoFilter filter);
/// `image` with `filter` applied to each pixel's colour (alpha kept); `none` returns it unchanged.
gfx::Image applyPhotoFilter(const gfx::Image& image, PhotoFilter filter);

} // namespace photos
