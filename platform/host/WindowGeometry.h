#pragma once

#include "graphics/Point.h"
#include "graphics/Rect.h"
#include "graphics/Size.h"

namespace device {

/// A rectangle in window pixels (whole numbers), as SDL takes them.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    constexpr bool operator==(const PixelRect&) const = default;
};

/// How the desktop window relates to the device's screen: `scale` window pixels per point, the screen
/// filling the window from its top left corner. The mouse is mapped through it to touches.
struct WindowGeometry {
    /// The screen in points.
    gfx::Size screenSize;
    /// Window pixels per point (1 or 2).
    int scale = 1;

    /// The window's size in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    /// Where a mouse at window pixel (x, y) touches the screen, in points. The middle of the pixel is
    /// not added: the platform's touches land where the pointer's hot spot is.
    gfx::Point pointForPixel(int x, int y) const;
    /// The pixels that cover `rect` (points), rounded outwards and clipped to the window.
    PixelRect pixelsCovering(const gfx::Rect& rect) const;
};

} // namespace device
