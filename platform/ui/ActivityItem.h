#pragma once

#include <string>
#include <variant>

#include "graphics/Image.h"

namespace ui {

/// A web address shared as a link (a posting service attaches it as such), not as text.
struct ActivityURL {
    std::string absoluteString;
};

/// One thing a share sheet shares: nothing (a placeholder that does not tell its kind), text, a link or
/// an image.
using ActivityItem = std::variant<std::monostate, std::string, ActivityURL, gfx::Image>;

} // namespace ui
