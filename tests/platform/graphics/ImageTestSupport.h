#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Data.h"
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

// Hand-made picture files for the decoders' limits.

inline std::uint32_t crc32(const std::uint8_t* bytes, std::size_t length) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

inline void appendBigEndian(foundation::Data& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

inline void appendChunk(foundation::Data& out, const char* type, const foundation::Data& payload) {
    appendBigEndian(out, static_cast<std::uint32_t>(payload.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), payload.begin(), payload.end());
    appendBigEndian(out, crc32(out.data() + start, out.size() - start));
}

/// A well-formed PNG header that claims a picture of the given size, followed by a token of image data.
inline foundation::Data pngClaiming(std::uint32_t width, std::uint32_t height) {
    foundation::Data png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    foundation::Data header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    appendChunk(png, "IEND", {});
    return png;
}

/// A small grey JPEG whose frame header claims `width` x `height`: its one scan ends long before that.
inline foundation::Data jpegClaiming(std::uint16_t width, std::uint16_t height) {
    foundation::Data jpeg = *gfx::Image::filled({16, 16}, 1, gfx::Color::gray()).jpegData(0.5);
    const std::array<std::uint8_t, 2> startOfFrame{0xFF, 0xC0};
    const auto frame = std::search(jpeg.begin(), jpeg.end(), startOfFrame.begin(), startOfFrame.end());
    const auto offset = static_cast<std::size_t>(frame - jpeg.begin());
    EXPECT_LE(offset + 9, jpeg.size());
    // Height and width follow the marker, its length and the sample precision.
    const std::uint8_t size[] = {static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                                 static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width)};
    std::copy(std::begin(size), std::end(size), jpeg.begin() + static_cast<std::ptrdiff_t>(offset + 5));
    return jpeg;
}

} // namespace graphics_testing
