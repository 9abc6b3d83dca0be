#pragma once

#include <optional>

#include "declarative/AnyView.h"

namespace declarative {

/// A vertically scrolling column of rows, a plain list: rows are the children (groups and
/// `ForEach` looked through) and the rows of each `Section`. A row is inset by `listRowInsets` (16 points
/// leading and trailing, 11 above and below, by default), its content leading-aligned and centred
/// vertically, and at least 44 points high. Behind each row is its `listRowBackground` (the scheme's
/// background by default) and below it a separator (unless hidden with `listRowSeparator`, or with
/// `listSectionSeparator` for a section's last row). The list itself is clear and takes the size offered.
/// A button in a row takes taps anywhere in the row. Rows keep their identity (ForEach ids), so changes
/// inside `withAnimation` move, fade in and fade out the rows concerned.
AnyView List(Children rows);

/// A group of list rows with an optional header shown above them (inset like a row, with no minimum
/// height, background or separator).
AnyView Section(Children rows, std::optional<AnyView> header = std::nullopt);

} // namespace declarative
