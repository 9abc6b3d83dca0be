#pragma once

// What the benchmarks and the tests share: an opaque picture of coloured bands, quick to make at any size.
#include <functional>

#include "graphics/Color.h"
#include "graphics/Image.h"
#include "graphics/ImageContext.h"
#include "graphics/Size.h"

namespace devtools {

/// `bands` horizontal bands over `size` points at scale 2, band k coloured `color(k / bands)`.
inline gfx::Image bandedPicture(gfx::Size size, int bands, const std::function<gfx::Color(double)>& color) {
    gfx::ImageContext context(size, {.scale = 2.0, .opaque = true});
    for (int band = 0; band < bands; ++band) {
        const double t = static_cast<double>(band) / bands;
        context.canvas().fillRect({0, size.height * t, size.width, size.height / bands + 1}, color(t));
    }
    return context.image();
}

} // namespace devtools
