#pragma once

#include <optional>
#include <string_view>

#include "graphics/Image.h"

namespace artwork {

/// The small built-in pictures: the legacy weather icons by code name ("clear", "tstorm1", ...), the
/// "umbrella" glyph, "NumbrushIcon", "iconCapture" and the dashboard's "dashboardPolygon" mask. None for
/// any other name.
std::optional<gfx::Image> icon(std::string_view name, int pixelWidth, int pixelHeight, double scale);

} // namespace artwork
