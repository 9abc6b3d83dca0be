#pragma once

#include <optional>
#include <string>

#include "declarative/Geometry.h"
#include "graphics/Color.h"
#include "graphics/EdgeInsets.h"

namespace declarative {

/// What a view says about itself to the container that lays it out (a list reads its rows' backgrounds
/// and separators). Set by modifiers on the view, on a group around it, or inside the layout modifiers
/// that wrap it (a padded row keeps its background); the modifier nearest the view wins.
struct ViewTraits {
    std::optional<gfx::Color> listRowBackground;
    std::optional<Visibility> listRowSeparator;
    std::optional<Visibility> listSectionSeparator;
    std::optional<gfx::EdgeInsets> listRowInsets;

    /// What this leaves unset comes from `outer`.
    void fillFrom(const ViewTraits& outer) {
        listRowBackground = listRowBackground ? listRowBackground : outer.listRowBackground;
        listRowSeparator = listRowSeparator ? listRowSeparator : outer.listRowSeparator;
        listSectionSeparator = listSectionSeparator ? listSectionSeparator : outer.listSectionSeparator;
        listRowInsets = listRowInsets ? listRowInsets : outer.listRowInsets;
    }
};

} // namespace declarative
