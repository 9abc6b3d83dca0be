#pragma once

namespace gfx {

/// A horizontal and a vertical adjustment in points (used for text and control
/// positioning).
struct Offset {
    double horizontal = 0.0;
    double vertical = 0.0;

    /// No adjustment.
    static constexpr Offset zero() { return {}; }

    /// Exact component-wise equality.
    constexpr bool operator==(const Offset&) const = default;
};

} // namespace gfx
