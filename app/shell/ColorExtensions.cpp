#include "shell/ColorExtensions.h"

namespace vayuna {

gfx::Color adjusted(const gfx::Color& color, double saturation, double brightness, double alpha) {
    const auto hsb = color.getHue();
    if (!hsb) {
        return color;
    }
    // fromHSB clamps every component into 0...1 (a NaN becomes 0).
    return gfx::Color::fromHSB(hsb->hue, hsb->saturation - saturation, hsb->brightness - brightness,
                               alpha == -1 ? hsb->alpha : alpha);
}

} // namespace vayuna
