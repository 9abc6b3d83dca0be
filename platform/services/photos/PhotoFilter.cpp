/*
 * Implements the filter step's colour filters. Each filter other than none maps to a 3x3 colour
 * matrix, which is applied to every premultiplied pixel of a copy of the image while alpha is
 * kept. The filter list and the names give the order and labels the step shows.
 */
#include "services/photos/PhotoFilter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace photos {
namespace {

// This is the order allPhotoFilters returns, with none first.
constexpr std::array filters{PhotoFilter::none, PhotoFilter::mono, PhotoFilter::sepia, PhotoFilter::warm,
                             PhotoFilter::cool};

// A 3x3 colour matrix, row by row (red, green, blue out), applied to premultiplied channels: a linear map
// commutes with premultiplication, so only the clamp to alpha is needed afterwards.
using ColourMatrix = std::array<float, 9>;

// Unknown values fall through to the identity matrix, as none does. Mono repeats one row for all
// three outputs, so red, green and blue come out equal.
ColourMatrix matrixOf(PhotoFilter filter) {
    switch (filter) {
    case PhotoFilter::mono:
        return {0.299F, 0.587F, 0.114F, 0.299F, 0.587F, 0.114F, 0.299F, 0.587F, 0.114F};
    case PhotoFilter::sepia:
        return {0.393F, 0.769F, 0.189F, 0.349F, 0.686F, 0.168F, 0.272F, 0.534F, 0.131F};
    case PhotoFilter::warm:
        return {1.10F, 0.0F, 0.0F, 0.0F, 1.0F, 0.0F, 0.0F, 0.0F, 0.85F};
    case PhotoFilter::cool:
        return {0.88F, 0.0F, 0.0F, 0.0F, 1.0F, 0.0F, 0.0F, 0.0F, 1.12F};
    case PhotoFilter::none:
        break;
    }
    return {1.0F, 0.0F, 0.0F, 0.0F, 1.0F, 0.0F, 0.0F, 0.0F, 1.0F};
}

// Pixels are packed with alpha in the top byte, then red, green and blue. Each output is clamped
// to the pixel's alpha, which keeps premultiplied channels no larger than alpha, and is then
// rounded to nearest. For example, with alpha 128 and red 120, the warm row gives 132, which is
// clamped to 128.
std::uint32_t filtered(std::uint32_t pixel, const ColourMatrix& m) {
    const auto alpha = static_cast<float>(pixel >> 24);
    const float r = static_cast<float>((pixel >> 16) & 0xFF);
    const float g = static_cast<float>((pixel >> 8) & 0xFF);
    const float b = static_cast<float>(pixel & 0xFF);
    const auto channel = [&](int row) {
        const float value = m[row * 3] * r + m[row * 3 + 1] * g + m[row * 3 + 2] * b;
        return static_cast<std::uint32_t>(std::clamp(value, 0.0F, alpha) + 0.5F);
    };
    return (pixel & 0xFF000000U) | channel(0) << 16 | channel(1) << 8 | channel(2);
}

} // namespace

std::span<const PhotoFilter> allPhotoFilters() {
    return filters;
}

std::string_view photoFilterName(PhotoFilter filter) {
    switch (filter) {
    case PhotoFilter::none:
        return "None";
    case PhotoFilter::mono:
        return "Mono";
    case PhotoFilter::sepia:
        return "Sepia";
    case PhotoFilter::warm:
        return "Warm";
    case PhotoFilter::cool:
        return "Cool";
    }
    return "None";
}

gfx::Image applyPhotoFilter(const gfx::Image& image, PhotoFilter filter) {
    // Returning the input skips the copy for none and for empty images.
    if (filter == PhotoFilter::none || image.isEmpty()) {
        return image;
    }
    const ColourMatrix matrix = matrixOf(filter);
    const auto source = image.pixels();
    std::vector<std::uint32_t> pixels(source.size());
    std::transform(source.begin(), source.end(), pixels.begin(), [&](std::uint32_t p) { return filtered(p, matrix); });
    return gfx::Image::fromPremultipliedPixels(image.pixelWidth(), image.pixelHeight(), std::move(pixels), image.scale());
}

} // namespace photos
