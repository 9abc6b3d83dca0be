#pragma once

namespace gfx {

/// A location in a two-dimensional coordinate space, in points. Which space is the caller's to say.
struct Point {
    double x = 0.0;
    double y = 0.0;

    /// The origin, (0, 0).
    static constexpr Point zero() { return {}; }

    /// Exact component-wise equality.
    constexpr bool operator==(const Point&) const = default;
};

} // namespace gfx
