#pragma once

namespace gfx {

/// A two-dimensional displacement (used by dynamics and gestures).
struct Vector {
    double dx = 0.0;
    double dy = 0.0;

    /// The zero displacement.
    static constexpr Vector zero() { return {}; }

    /// Exact component-wise equality.
    constexpr bool operator==(const Vector&) const = default;
};

} // namespace gfx
