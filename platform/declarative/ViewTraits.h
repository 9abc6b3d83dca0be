#pragma once

#include <optional>
#include <string>

#include "declarative/Geometry.h"
#include "graphics/Color.h"
#include "graphics/EdgeInsets.h"

namespace declarative {

/// What a view says about itself to the container that lays it out (a list reads its rows' backgrounds
/// and separators). Set by modifiers on the view or on a group around it; the modifier nearest the view
/// wins.
struct ViewTraits {
    std::optional<gfx::Color> listRowBackground;
    std::optional<Visibility> listRowSeparator;
    std::optional<Visibility> listSectionSeparator;
    std::optional<gfx::EdgeInsets> listRowInsets;
};

} // namespace declarative
