#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "graphics/Path.h"
#include "graphics/Size.h"

namespace declarative {

/// "As large as offered": a maximum that takes every point the parent proposes.
inline constexpr double infinity = std::numeric_limits<double>::infinity();

/// What a parent offers a child: each dimension a number of points, or none for "your ideal size".
struct ProposedSize {
    std::optional<double> width;
    std::optional<double> height;

    /// None in both dimensions.
    static ProposedSize unspecified() { return {}; }
    static ProposedSize of(gfx::Size size) { return {size.width, size.height}; }
    /// The size with unspecified dimensions replaced by `fallback`'s.
    gfx::Size replacingUnspecified(gfx::Size fallback) const {
        return {width.value_or(fallback.width), height.value_or(fallback.height)};
    }
    bool operator==(const ProposedSize&) const = default;
};

enum class HorizontalAlignment { leading, center, trailing };
/// `firstTextBaseline` lines up the first baselines of the children's texts (views without text use
/// their bottom edge).
enum class VerticalAlignment { top, center, bottom, firstTextBaseline };

/// A two-dimensional alignment (frames, stacks of layers).
struct Alignment {
    HorizontalAlignment horizontal = HorizontalAlignment::center;
    VerticalAlignment vertical = VerticalAlignment::center;

    static constexpr Alignment center() { return {}; }
    static constexpr Alignment leading() { return {HorizontalAlignment::leading, VerticalAlignment::center}; }
    static constexpr Alignment trailing() { return {HorizontalAlignment::trailing, VerticalAlignment::center}; }
    static constexpr Alignment top() { return {HorizontalAlignment::center, VerticalAlignment::top}; }
    static constexpr Alignment bottom() { return {HorizontalAlignment::center, VerticalAlignment::bottom}; }
    static constexpr Alignment topLeading() { return {HorizontalAlignment::leading, VerticalAlignment::top}; }
    static constexpr Alignment topTrailing() { return {HorizontalAlignment::trailing, VerticalAlignment::top}; }
    static constexpr Alignment bottomLeading() { return {HorizontalAlignment::leading, VerticalAlignment::bottom}; }
    static constexpr Alignment bottomTrailing() { return {HorizontalAlignment::trailing, VerticalAlignment::bottom}; }
    constexpr bool operator==(const Alignment&) const = default;
};

/// A set of edges, combined with `|`: `Edges::top | Edges::leading`.
class Edges {
public:
    static const Edges top;
    static const Edges leading;
    static const Edges bottom;
    static const Edges trailing;
    static const Edges horizontal;
    static const Edges vertical;
    static const Edges all;

    constexpr Edges() = default;
    constexpr Edges operator|(Edges other) const { return Edges(bits_ | other.bits_); }
    constexpr bool contains(Edges other) const { return (bits_ & other.bits_) == other.bits_ && other.bits_ != 0; }
    constexpr bool operator==(const Edges&) const = default;

private:
    constexpr explicit Edges(std::uint8_t bits) : bits_(bits) {}
    std::uint8_t bits_ = 0;
};

inline constexpr Edges Edges::top{1U << 0};
inline constexpr Edges Edges::leading{1U << 1};
inline constexpr Edges Edges::bottom{1U << 2};
inline constexpr Edges Edges::trailing{1U << 3};
inline constexpr Edges Edges::horizontal{(1U << 1) | (1U << 3)};
inline constexpr Edges Edges::vertical{(1U << 0) | (1U << 2)};
inline constexpr Edges Edges::all{0x0F};

/// How a picture keeps its proportions in the space it gets: all of it inside (`fit`), or covering it.
enum class ContentMode { fit, fill };

/// Whether a decoration (a list separator) shows; `automatic` leaves it to the container.
enum class Visibility { automatic, visible, hidden };

/// The bounds of a flexible frame; unset bounds leave that side to the child.
struct FlexibleFrame {
    std::optional<double> minWidth = std::nullopt;
    std::optional<double> idealWidth = std::nullopt;
    std::optional<double> maxWidth = std::nullopt;
    std::optional<double> minHeight = std::nullopt;
    std::optional<double> idealHeight = std::nullopt;
    std::optional<double> maxHeight = std::nullopt;
    /// Where the child sits inside the frame when it is smaller.
    Alignment alignment = Alignment::center();
};

/// A rectangle with rounded corners, as a clip shape: `{8, gfx::RoundedCornerStyle::continuous}`.
struct RoundedRectangle {
    double cornerRadius = 0.0;
    gfx::RoundedCornerStyle style = gfx::RoundedCornerStyle::circular;
    bool operator==(const RoundedRectangle&) const = default;
};

} // namespace declarative
