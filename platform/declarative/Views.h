#pragma once

#include <optional>

#include "declarative/AnyView.h"
#include "declarative/Geometry.h"
#include "graphics/Color.h"

namespace declarative {

/// Nothing: takes no room, and stacks give it no spacing.
AnyView EmptyView();

/// Flexible space along the axis of the stack it is in (in both directions elsewhere), at least
/// `minLength` long: 8 points by default. Stacks put no spacing next to a spacer.
AnyView Spacer(std::optional<double> minLength = std::nullopt);

/// A column. `spacing` none is the default spacing (see docs/platform/declarative.md).
AnyView VStack(HorizontalAlignment alignment, std::optional<double> spacing, Children children);
AnyView VStack(Children children);
/// A row.
AnyView HStack(VerticalAlignment alignment, std::optional<double> spacing, Children children);
AnyView HStack(Children children);
/// Layers, back to front, each offered the whole space and aligned within the largest.
AnyView ZStack(Alignment alignment, Children children);
AnyView ZStack(Children children);

/// Several views as one: the container around the group lays them out as its own children, and a
/// modifier on the group applies to each.
AnyView Group(Children children);

/// A colour that fills the space it is offered.
AnyView Color(gfx::Color color);

} // namespace declarative
