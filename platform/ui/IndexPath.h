#pragma once

#include <compare>

namespace ui {

/// A row of a table: its section and its row within the section, both from 0. A plain value, ordered
/// by section, then row.
struct IndexPath {
    int section = 0;
    int row = 0;

    constexpr auto operator<=>(const IndexPath&) const = default;
};

} // namespace ui
