#include "graphics/CairoHandles.h"

#include <cstring>
#include <vector>

namespace gfx {

CairoSurface surfaceReading(const Image& image) {
    if (image.isEmpty()) {
        return nullptr;
    }
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels().data()));
    return CairoSurface(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.pixelWidth(),
                                                            image.pixelHeight(), image.pixelWidth() * 4));
}

Image imageFromSurface(cairo_surface_t* surface, double scale) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        return {};
    }
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (width <= 0 || height <= 0 || data == nullptr) {
        return {};
    }
    std::vector<std::uint32_t> pixels;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    if (stride == width * 4) {
        // One copy, without clearing the pixels first: a frame's worth is several megabytes.
        const auto* first = reinterpret_cast<const std::uint32_t*>(data);
        pixels.assign(first, first + count);
        return Image::fromPremultipliedPixels(width, height, std::move(pixels), scale);
    }
    pixels.resize(count);
    for (int y = 0; y < height; ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * width, data + static_cast<std::size_t>(y) * stride,
                    static_cast<std::size_t>(width) * 4);
    }
    return Image::fromPremultipliedPixels(width, height, std::move(pixels), scale);
}

} // namespace gfx
