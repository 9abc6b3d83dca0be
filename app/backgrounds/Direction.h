#pragma once

#include <cstdint>
#include <string>

#include "graphics/Vector.h"

namespace vayuna {

/// The directions a card can be thrown in, as a set: members combine bitwise.
struct Direction {
    std::uintptr_t rawValue = 0;

    static const Direction None;
    static const Direction Left;
    static const Direction Right;
    static const Direction Up;
    static const Direction Down;
    static const Direction Horizontal;
    static const Direction Vertical;
    static const Direction All;

    /// The one direction that dominates a displacement (y grows downwards): `Left` or `Right` when the
    /// horizontal part is at least as long as the vertical (ties included), else `Up` or `Down`; `None`
    /// for no displacement.
    static Direction dominant(gfx::Vector displacement);

    /// "None", "Left", "Right", "Up", "Down", "Horizontal", "Vertical", "All"; "Unknown" for any other set.
    std::string description() const;
    constexpr bool isEmpty() const { return rawValue == 0; }
    /// Whether every member of `other` is in this set.
    constexpr bool contains(Direction other) const { return (rawValue & other.rawValue) == other.rawValue; }
    /// Whether the two sets share a member.
    constexpr bool intersects(Direction other) const { return (rawValue & other.rawValue) != 0; }
    /// One of the four single directions.
    constexpr bool isSingle() const { return rawValue == 1 || rawValue == 2 || rawValue == 4 || rawValue == 8; }

    constexpr Direction operator|(Direction other) const { return {rawValue | other.rawValue}; }
    constexpr Direction operator&(Direction other) const { return {rawValue & other.rawValue}; }
    constexpr Direction operator-(Direction other) const { return {rawValue & ~other.rawValue}; }
    constexpr bool operator==(const Direction&) const = default;
};

inline constexpr Direction Direction::None{0};
inline constexpr Direction Direction::Left{1};
inline constexpr Direction Direction::Right{2};
inline constexpr Direction Direction::Up{4};
inline constexpr Direction Direction::Down{8};
inline constexpr Direction Direction::Horizontal{3};
inline constexpr Direction Direction::Vertical{12};
inline constexpr Direction Direction::All{15};

} // namespace vayuna
