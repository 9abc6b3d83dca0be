/*
 * Converts between PNG bytes and the premultiplied 32-bit pixels an Image holds, and tells PNG and
 * JPEG data apart by their leading bytes. Decoding reads the header, checks the size against the
 * limits, reads the pixels in the machine's native channel order, then premultiplies them.
 * Encoding copies and unpremultiplies the pixels, then writes twice: once to learn the length and
 * once into a buffer of that length. A PngImageGuard frees libpng's state on every return path.
 */
#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include <png.h>

#include "graphics/ImageCodec.h"

namespace gfx {

namespace {

// libpng's simplified API handles its own setjmp/longjmp internally and reports failure as a return
// value, so no jump ever crosses a C++ frame here.
constexpr std::uint32_t nativeFormat =
    std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

/// Frees a png_image's internal state however the read or write ended.
class PngImageGuard {
public:
    explicit PngImageGuard(png_image& image) : image_(image) {}
    ~PngImageGuard() { png_image_free(&image_); }
    PngImageGuard(const PngImageGuard&) = delete;
    PngImageGuard& operator=(const PngImageGuard&) = delete;

private:
    png_image& image_;
};

foundation::ErrorPtr pngError(ImageError code, const std::string& text) {
    return foundation::SimpleError::make(imageErrorDomain, static_cast<int>(code), text);
}

// Scales each colour channel by alpha/255, rounded to nearest by adding 127 before dividing. For
// example, channel 200 at alpha 128 gives (25600 + 127) / 255 = 100. Opaque pixels are returned
// unchanged.
std::uint32_t premultiply(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    if (alpha == 255) {
        return pixel;
    }
    const auto scaled = [&](int shift) { return (((pixel >> shift) & 0xFFu) * alpha + 127) / 255; };
    return alpha << 24 | scaled(16) << 16 | scaled(8) << 8 | scaled(0);
}

// Alpha 0 gives all zeros, which avoids dividing by zero. Other pixels scale each channel by
// 255/alpha, rounded with alpha/2 and capped at 255 in case a channel exceeds its alpha. For
// example, channel 100 at alpha 128 gives (25500 + 64) / 128 = 199.
std::uint32_t unpremultiply(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    if (alpha == 255 || alpha == 0) {
        return alpha == 0 ? 0 : pixel;
    }
    const auto scaled = [&](int shift) {
        return std::min<std::uint32_t>(255, (((pixel >> shift) & 0xFFu) * 255 + alpha / 2) / alpha);
    };
    return alpha << 24 | scaled(16) << 16 | scaled(8) << 8 | scaled(0);
}

// A negative maxSide counts as 0. The area is computed in 64 bits because 65536 × 65536 would
// overflow 32 bits.
bool withinLimits(std::uint32_t width, std::uint32_t height, const DecodeLimits& limits) {
    const auto side = static_cast<std::uint32_t>(std::max(limits.maxSide, 0));
    return width <= side && height <= side &&
           static_cast<std::int64_t>(width) * static_cast<std::int64_t>(height) <= limits.maxPixels;
}

} // namespace

// A PNG needs its full eight-byte signature. A JPEG needs its start marker followed by the 0xFF of
// the next marker. Anything shorter is unknown.
ImageFormat sniffImageFormat(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() >= sizeof pngSignature && std::memcmp(bytes.data(), pngSignature, sizeof pngSignature) == 0) {
        return ImageFormat::png;
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return ImageFormat::jpeg;
    }
    return ImageFormat::unknown;
}

foundation::Result<Image> decodePNG(std::span<const std::uint8_t> bytes, double scale, const DecodeLimits& limits) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    PngImageGuard guard(image);
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        return pngError(ImageError::corrupt, "The PNG picture is damaged and cannot be read.");
    }
    // A picture with a zero side is refused here too, under the same error.
    if (!withinLimits(image.width, image.height, limits) || image.width == 0 || image.height == 0) {
        return pngError(ImageError::tooLarge, "The PNG picture is too large to open.");
    }
    image.format = nativeFormat;
    // The buffer holds exactly width × height pixels. A row stride of 0 tells libpng that rows are
    // packed with no gaps.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        return pngError(ImageError::corrupt, "The PNG picture is damaged and cannot be read.");
    }
    // Image::fromPremultipliedPixels needs premultiplied pixels, so every decoded pixel is
    // converted first.
    std::transform(pixels.begin(), pixels.end(), pixels.begin(), premultiply);
    return Image::fromPremultipliedPixels(static_cast<int>(image.width), static_cast<int>(image.height),
                                          std::move(pixels), scale);
}

foundation::Result<foundation::Data> encodePNG(const Image& source) {
    if (source.isEmpty()) {
        return pngError(ImageError::encodingFailed, "An empty picture has no PNG form.");
    }
    // The source's own pixels stay premultiplied, so only this copy is converted.
    std::vector<std::uint32_t> straight(source.pixels().begin(), source.pixels().end());
    std::transform(straight.begin(), straight.end(), straight.begin(), unpremultiply);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(source.pixelWidth());
    image.height = static_cast<png_uint_32>(source.pixelHeight());
    image.format = nativeFormat;
    PngImageGuard guard(image);
    png_alloc_size_t length = 0;
    // This first call passes no buffer and only reports the length the PNG needs.
    if (png_image_write_to_memory(&image, nullptr, &length, 0, straight.data(), 0, nullptr) == 0) {
        return pngError(ImageError::encodingFailed, "The picture could not be written as PNG.");
    }
    foundation::Data out(length);
    if (png_image_write_to_memory(&image, out.data(), &length, 0, straight.data(), 0, nullptr) == 0) {
        return pngError(ImageError::encodingFailed, "The picture could not be written as PNG.");
    }
    // Trims the buffer to the length the second write reports.
    out.resize(length);
    return out;
}

} // namespace gfx
