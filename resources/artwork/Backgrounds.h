#pragma once

#include <optional>
#include <string_view>

#include "graphics/Image.h"

namespace artwork {

/// Whether `name` is one of the full-screen weather pictures.
bool isBackground(std::string_view name);

/// The full-screen weather picture named `name` ("bg1clear", "bgtstorm", ...) at `pixelWidth` x
/// `pixelHeight` and `scale`; none for a name that is not a background.
std::optional<gfx::Image> background(std::string_view name, int pixelWidth, int pixelHeight, double scale);

} // namespace artwork
