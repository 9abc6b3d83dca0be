#pragma once

#include <vector>

#include "graphics/Color.h"
#include "graphics/Point.h"

namespace gfx {

/// One colour stop of a gradient, at a location in [0, 1] along its axis.
struct GradientStop {
    double location = 0.0;
    Color color;

    bool operator==(const GradientStop&) const = default;
};

/// A linear gradient as a gradient layer describes one: colours, optional locations, and
/// start and end points in the unit coordinates of the rectangle it fills ((0, 0) top left, (1, 1)
/// bottom right). Beyond the ends the end colours continue.
struct Gradient {
    /// The colours from start to end.
    std::vector<Color> colors{};
    /// One location per colour, ascending; when empty (or of another count) the stops are spread evenly.
    std::vector<double> locations{};
    /// Where the first and the last stop lie, in unit coordinates of the filled rectangle.
    Point startPoint{0.5, 0.0};
    Point endPoint{0.5, 1.0};

    /// The resolved stops: locations clamped to [0, 1] and made non-decreasing.
    std::vector<GradientStop> stops() const;
    /// The colour at a location along the axis, interpolated in straight (not premultiplied) RGBA.
    Color colorAt(double location) const;
};

} // namespace gfx
