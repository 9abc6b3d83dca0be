#pragma once

namespace gfx {

/// A width and a height in points. Negative values are allowed and kept; `Rect` standardizes them.
struct Size {
    double width = 0.0;
    double height = 0.0;

    /// The size (0, 0).
    static constexpr Size zero() { return {}; }

    /// Exact component-wise equality.
    constexpr bool operator==(const Size&) const = default;
};

} // namespace gfx
