#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/Color.h"
#include "graphics/Image.h"

namespace graphics_testing {

/// An image whose pixel (x, y) has the colour the function gives.
inline gfx::Image makeImage(int width, int height, const std::function<gfx::Color(int, int)>& colorAt,
                            double scale = 1.0) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(colorAt(x, y).toARGB32());
        }
    }
    return gfx::Image::fromPremultipliedPixels(width, height, std::move(pixels), scale);
}

/// Expects each component within `slack`.
inline void expectColorNear(gfx::Color actual, gfx::Color expected, double slack) {
    EXPECT_NEAR(actual.redComponent(), expected.redComponent(), slack);
    EXPECT_NEAR(actual.greenComponent(), expected.greenComponent(), slack);
    EXPECT_NEAR(actual.blueComponent(), expected.blueComponent(), slack);
    EXPECT_NEAR(actual.alphaComponent(), expected.alphaComponent(), slack);
}

} // namespace graphics_testing
