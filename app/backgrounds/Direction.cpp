/*
 * Classifies a displacement by its longer axis and names direction sets for display.
 */
#include "backgrounds/Direction.h"

#include <cmath>

namespace vayuna {

Direction Direction::dominant(gfx::Vector d) {
    // (3, -3) ties and gives Right; (1, -5) gives Up; (0, 0) passes neither test and gives None.
    if (std::abs(d.dy) <= std::abs(d.dx)) {
        if (d.dx > 0) {
            return Right;
        }
        if (d.dx < 0) {
            return Left;
        }
    }
    if (std::abs(d.dx) < std::abs(d.dy)) {
        return d.dy < 0 ? Up : Down;
    }
    return None;
}

std::string Direction::description() const {
    switch (rawValue) {
    case 0: return "None";
    case 1: return "Left";
    case 2: return "Right";
    case 4: return "Up";
    case 8: return "Down";
    case 3: return "Horizontal";
    case 12: return "Vertical";
    case 15: return "All";
    default: return "Unknown";
    }
}

} // namespace vayuna
