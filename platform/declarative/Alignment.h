#pragma once

#include "declarative/Geometry.h"
#include "graphics/Rect.h"
#include "graphics/Size.h"

namespace declarative::detail {

/// Where a length sits in a space along one axis: 0 for leading/top, centred, or at the end.
inline double alignedOffset(double space, double length, HorizontalAlignment alignment) {
    switch (alignment) {
    case HorizontalAlignment::leading: return 0;
    case HorizontalAlignment::center: return (space - length) / 2;
    case HorizontalAlignment::trailing: return space - length;
    }
    return 0;
}

inline double alignedOffset(double space, double length, VerticalAlignment alignment) {
    switch (alignment) {
    case VerticalAlignment::top: return 0;
    case VerticalAlignment::bottom: return space - length;
    case VerticalAlignment::center:
    case VerticalAlignment::firstTextBaseline: return (space - length) / 2;
    }
    return 0;
}

/// `size` aligned inside `area`.
inline gfx::Rect alignedRect(const gfx::Rect& area, gfx::Size size, Alignment alignment) {
    return {area.minX() + alignedOffset(area.width(), size.width, alignment.horizontal),
            area.minY() + alignedOffset(area.height(), size.height, alignment.vertical), size.width, size.height};
}

} // namespace declarative::detail
