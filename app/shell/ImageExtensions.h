#pragma once

#include <optional>

#include "graphics/Image.h"

namespace vayuna {

/// The reduced, opaque copy of a picture kept for thumbnails and "_resized" cache entries: its longer side
/// brought down to at most 150 points on phones and 350 points on other devices, never enlarged, drawn
/// at the main screen's scale. None when the copy would have no pixels.
std::optional<gfx::Image> resizedForDevice(const gfx::Image& image);

} // namespace vayuna
