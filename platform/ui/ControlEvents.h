#pragma once

#include <cstdint>

namespace ui {

/// One kind of event a control sends to its actions, one bit each.
enum class ControlEvent : std::uint32_t {
    touchDown = 1u << 0,
    touchDownRepeat = 1u << 1,
    touchDragInside = 1u << 2,
    touchDragOutside = 1u << 3,
    touchDragEnter = 1u << 4,
    touchDragExit = 1u << 5,
    touchUpInside = 1u << 6,
    touchUpOutside = 1u << 7,
    touchCancel = 1u << 8,
    valueChanged = 1u << 12,
    primaryActionTriggered = 1u << 13,
    editingDidBegin = 1u << 16,
    editingChanged = 1u << 17,
    editingDidEnd = 1u << 18,
    editingDidEndOnExit = 1u << 19,
};

/// A set of control events, to register an action for several at once:
/// `ControlEvent::touchUpInside | ControlEvent::touchCancel`.
class ControlEvents final {
public:
    constexpr ControlEvents() = default;
    constexpr ControlEvents(ControlEvent event) : bits_(static_cast<std::uint32_t>(event)) {}

    /// Every touch event, from touch down to cancel.
    static constexpr ControlEvents allTouchEvents() { return ControlEvents(0x0fffu); }
    /// Every editing event of text fields.
    static constexpr ControlEvents allEditingEvents() { return ControlEvents(0x000f0000u); }
    /// Every event.
    static constexpr ControlEvents allEvents() { return ControlEvents(0xffffffffu); }

    /// True when the two sets share an event.
    constexpr bool intersects(ControlEvents other) const { return (bits_ & other.bits_) != 0; }
    /// True when every event of `other` is in this set.
    constexpr bool contains(ControlEvents other) const { return (bits_ & other.bits_) == other.bits_; }
    constexpr bool isEmpty() const { return bits_ == 0; }
    constexpr std::uint32_t rawValue() const { return bits_; }

    constexpr ControlEvents operator|(ControlEvents other) const {
        return ControlEvents(bits_ | other.bits_);
    }
    constexpr ControlEvents operator&(ControlEvents other) const {
        return ControlEvents(bits_ & other.bits_);
    }
    /// The events of this set that are not in `other`.
    constexpr ControlEvents removing(ControlEvents other) const {
        return ControlEvents(bits_ & ~other.bits_);
    }
    constexpr ControlEvents& operator|=(ControlEvents other) {
        bits_ |= other.bits_;
        return *this;
    }
    constexpr bool operator==(const ControlEvents&) const = default;

private:
    constexpr explicit ControlEvents(std::uint32_t bits) : bits_(bits) {}

    std::uint32_t bits_ = 0;
};

constexpr ControlEvents operator|(ControlEvent a, ControlEvent b) {
    return ControlEvents(a) | ControlEvents(b);
}

} // namespace ui
