#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Rect.h"
#include "ui/Forward.h"

namespace ui {

/// How a presented controller covers its presenter. Only `fullScreen` takes the presenter off the screen
/// (and so sends it disappear and, on dismissal, appear callbacks); every other style leaves it showing.
enum class ModalPresentationStyle {
    /// Covers the window; the presenter's view leaves the window once the transition ends.
    fullScreen,
    /// Covers the window, the presenter still drawn underneath (transparent parts show it).
    overFullScreen,
    /// A card from below the status bar on phones; a centred card on tablets.
    pageSheet,
    /// A box next to a source view with an arrow on tablets; a page sheet on phones.
    popover,
    /// A centred box over a dimmed window: what alert controllers use.
    alert,
};

/// Which sides of a popover may carry its arrow (a bit set).
enum class PopoverArrowDirection : std::uint8_t { up = 1, down = 2, left = 4, right = 8, any = 15 };

/// Where a popover points: a rectangle in `sourceView`'s space (empty: its bounds) and the allowed arrows.
struct PopoverAnchor {
    /// Held weakly: a popover whose source is gone points at the middle of the window.
    std::weak_ptr<View> sourceView;
    gfx::Rect sourceRect;
    std::uint8_t permittedArrowDirections = static_cast<std::uint8_t>(PopoverArrowDirection::any);

    /// Permits `direction` in addition to those already allowed.
    bool permits(PopoverArrowDirection direction) const {
        return (permittedArrowDirections & static_cast<std::uint8_t>(direction)) != 0;
    }
};

} // namespace ui
