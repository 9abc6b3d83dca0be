#pragma once

namespace gfx {

/// Distances to inset a rectangle's edges by, in points; positive values shrink it.
struct EdgeInsets {
    double top = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;

    /// No inset.
    static constexpr EdgeInsets zero() { return {}; }
    /// The same inset on every edge.
    static constexpr EdgeInsets all(double inset) { return {inset, inset, inset, inset}; }

    /// Exact component-wise equality.
    constexpr bool operator==(const EdgeInsets&) const = default;
};

} // namespace gfx
