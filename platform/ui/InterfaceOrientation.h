#pragma once

#include <cstdint>

namespace ui {

/// Which way up the device is held.
enum class InterfaceOrientation : std::uint8_t { portrait, portraitUpsideDown, landscapeLeft, landscapeRight };

/// A set of orientations a controller accepts.
struct InterfaceOrientationMask {
    std::uint8_t bits = 0;

    static constexpr InterfaceOrientationMask portrait() { return {1}; }
    static constexpr InterfaceOrientationMask all() { return {15}; }
    /// Every orientation but upside down: what a phone's controllers accept by default.
    static constexpr InterfaceOrientationMask allButUpsideDown() { return {13}; }

    constexpr bool contains(InterfaceOrientation orientation) const {
        return (bits & (1u << static_cast<unsigned>(orientation))) != 0;
    }
    constexpr bool operator==(const InterfaceOrientationMask&) const = default;
};

/// Landscape orientations swap the screen's width and height.
constexpr bool isLandscape(InterfaceOrientation orientation) {
    return orientation == InterfaceOrientation::landscapeLeft || orientation == InterfaceOrientation::landscapeRight;
}

/// The status bar's text colour: dark text for light backgrounds, or light text.
enum class StatusBarStyle { darkContent, lightContent };

} // namespace ui
