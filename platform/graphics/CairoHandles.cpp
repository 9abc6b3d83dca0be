/*
 * Wraps an image's pixel words as an ARGB32 Cairo surface that reads them in place, or gives a
 * null handle for an empty image.
 */
#include "graphics/CairoHandles.h"

namespace gfx {

CairoSurface surfaceReading(const Image& image) {
    if (image.isEmpty()) {
        return nullptr;
    }
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels().data()));
    // Each pixel is one 32-bit word, so a row is width times four bytes: 100 pixels wide gives a
    // stride of 400.
    return CairoSurface(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.pixelWidth(),
                                                            image.pixelHeight(), image.pixelWidth() * 4));
}

} // namespace gfx
