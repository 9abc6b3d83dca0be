#pragma once

#include "graphics/Point.h"
#include "graphics/Vector.h"

namespace vayuna {

/// A drag of a card as it ended, in the card container's space.
struct Movement {
    /// Where the finger was.
    gfx::Point location;
    /// How far it moved since the drag began.
    gfx::Vector translation;
    /// Points per second.
    gfx::Vector velocity;
};

/// A displacement scaled componentwise.
constexpr gfx::Vector operator*(gfx::Vector v, double factor) { return {v.dx * factor, v.dy * factor}; }

} // namespace vayuna
