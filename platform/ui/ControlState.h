#pragma once

#include <compare>
#include <cstdint>

namespace ui {

/// What a control is showing, one bit each; per-state properties of buttons are kept for
/// these. `normal` is the empty set.
class ControlState final {
public:
    static constexpr ControlState normal() { return ControlState(0); }
    static constexpr ControlState highlighted() { return ControlState(1u << 0); }
    static constexpr ControlState disabled() { return ControlState(1u << 1); }
    static constexpr ControlState selected() { return ControlState(1u << 2); }

    constexpr bool contains(ControlState other) const { return (bits_ & other.bits_) == other.bits_; }
    constexpr bool isNormal() const { return bits_ == 0; }
    constexpr std::uint32_t rawValue() const { return bits_; }

    constexpr ControlState operator|(ControlState other) const { return ControlState(bits_ | other.bits_); }
    constexpr bool operator==(const ControlState&) const = default;
    constexpr auto operator<=>(const ControlState&) const = default;

private:
    constexpr explicit ControlState(std::uint32_t bits) : bits_(bits) {}

    std::uint32_t bits_ = 0;
};

} // namespace ui
