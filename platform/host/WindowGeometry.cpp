/*
 * Converts between the device screen's points and the desktop window's pixels using a whole-number
 * scale.
 */
#include "host/WindowGeometry.h"

#include <algorithm>
#include <cmath>

namespace device {

int WindowGeometry::pixelWidth() const {
    // The result is rounded to the nearest pixel, so a fractional point size still gives a whole
    // window: 187.5 points at scale 2 is 375 pixels.
    return static_cast<int>(std::lround(screenSize.width * scale));
}

int WindowGeometry::pixelHeight() const {
    return static_cast<int>(std::lround(screenSize.height * scale));
}

gfx::Point WindowGeometry::pointForPixel(int x, int y) const {
    return {static_cast<double>(x) / scale, static_cast<double>(y) / scale};
}

PixelRect WindowGeometry::pixelsCovering(const gfx::Rect& rect) const {
    // Written as a negation so that NaN sizes, as well as zero and negative ones, give an empty
    // rect.
    if (!(rect.size.width > 0 && rect.size.height > 0)) {
        return {};
    }
    // Edges round outwards and are then clipped to the window. At scale 2, x from 10.3 to 20.6
    // covers pixels 20 up to 42 (floor of 20.6, ceil of 41.2).
    const int left = std::max(0, static_cast<int>(std::floor(rect.origin.x * scale)));
    const int top = std::max(0, static_cast<int>(std::floor(rect.origin.y * scale)));
    const int right = std::min(pixelWidth(), static_cast<int>(std::ceil((rect.origin.x + rect.size.width) * scale)));
    const int bottom = std::min(pixelHeight(), static_cast<int>(std::ceil((rect.origin.y + rect.size.height) * scale)));
    // A rect lying wholly outside the window clips to nothing and gives an empty rect.
    if (right <= left || bottom <= top) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

} // namespace device
