#include "ui/Screen.h"

#include "graphics/Screen.h"

namespace ui {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

gfx::Rect Screen::bounds() const {
    const gfx::Size size = isLandscape(orientation_) ? gfx::Size{portraitSize_.height, portraitSize_.width}
                                                     : portraitSize_;
    return {{0, 0}, size};
}

void Screen::configure(gfx::Size portraitSize, double scale, double nativeScale) {
    portraitSize_ = portraitSize;
    scale_ = scale;
    nativeScale_ = nativeScale;
    gfx::Screen::setMainScale(scale);
}

} // namespace ui
