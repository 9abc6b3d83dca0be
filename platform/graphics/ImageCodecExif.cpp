/*
 * Reads the orientation tag from a JPEG's Exif APP1 payload and rearranges an image's pixels to
 * match it. exifOrientation checks the header, byte order and TIFF magic, then scans the first IFD
 * through bounds-checked reads, giving 1 on any failure; applyingExifOrientation maps each display
 * pixel back to its source pixel.
 */
#include <cstring>
#include <optional>

#include "graphics/ImageCodec.h"

namespace gfx {

namespace {

/// Bounds-checked reads from a TIFF block in either byte order.
class TiffReader {
public:
    TiffReader(std::span<const std::uint8_t> bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    std::optional<std::uint32_t> read(std::size_t offset, std::size_t length) const {
        // Checking offset first and then comparing length with size - offset avoids the overflow
        // that offset + length could hit.
        if (offset > bytes_.size() || length > bytes_.size() - offset) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < length; ++i) {
            // Bytes are folded most significant first: big-endian takes them in order,
            // little-endian from the end, so bytes 01 02 read as 0x0102 or 0x0201.
            const std::uint8_t byte = bytes_[offset + (bigEndian_ ? i : length - 1 - i)];
            value = (value << 8) | byte;
        }
        return value;
    }

private:
    std::span<const std::uint8_t> bytes_;
    bool bigEndian_ = false;
};

constexpr std::uint16_t orientationTag = 0x0112;
constexpr std::uint16_t shortType = 3;
constexpr std::size_t ifdEntryLength = 12;

std::optional<int> orientationInIfd(const TiffReader& tiff, std::uint32_t ifdOffset) {
    const auto count = tiff.read(ifdOffset, 2);
    if (!count) {
        return std::nullopt;
    }
    for (std::uint32_t index = 0; index < *count; ++index) {
        // Each 12-byte entry holds tag (2 bytes), type (2), count (4) and value (4).
        const std::size_t entry = std::size_t{ifdOffset} + 2 + index * ifdEntryLength;
        const auto tag = tiff.read(entry, 2);
        if (!tag) {
            return std::nullopt;
        }
        if (*tag != orientationTag) {
            continue;
        }
        const auto type = tiff.read(entry + 2, 2);
        const auto value = tiff.read(entry + 8, 2);
        // Only the first orientation tag counts; a wrong type or a truncated entry ends the
        // search.
        if (!type || *type != shortType || !value) {
            return std::nullopt;
        }
        return static_cast<int>(*value);
    }
    return std::nullopt;
}

/// Where the source pixel of display pixel (x, y) lies, for a source of width w and height h.
struct SourceCoordinate {
    int x = 0;
    int y = 0;
};

SourceCoordinate sourceFor(int orientation, int x, int y, int w, int h) {
    switch (orientation) {
    case 2: return {w - 1 - x, y};
    case 3: return {w - 1 - x, h - 1 - y};
    case 4: return {x, h - 1 - y};
    case 5: return {y, x};
    // Orientation 6 on a 4 x 3 source: display (0, 0) reads source (0, 2), the bottom-left pixel,
    // so the picture turns a quarter clockwise.
    case 6: return {y, h - 1 - x};
    case 7: return {w - 1 - y, h - 1 - x};
    case 8: return {w - 1 - y, x};
    default: return {x, y};
    }
}

} // namespace

int exifOrientation(std::span<const std::uint8_t> app1) {
    static constexpr std::uint8_t exifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    // Six header bytes plus eight TIFF header bytes (byte order, magic, first IFD offset) keep the
    // reads at indices 0 and 1 in range.
    if (app1.size() < sizeof exifHeader + 8 || std::memcmp(app1.data(), exifHeader, sizeof exifHeader) != 0) {
        return 1;
    }
    const auto tiffBytes = app1.subspan(sizeof exifHeader);
    const bool bigEndian = tiffBytes[0] == 'M' && tiffBytes[1] == 'M';
    if (!bigEndian && !(tiffBytes[0] == 'I' && tiffBytes[1] == 'I')) {
        return 1;
    }
    const TiffReader tiff(tiffBytes, bigEndian);
    const auto magic = tiff.read(2, 2);
    const auto ifdOffset = tiff.read(4, 4);
    if (!magic || *magic != 42 || !ifdOffset) {
        return 1;
    }
    const auto orientation = orientationInIfd(tiff, *ifdOffset);
    return (orientation && *orientation >= 1 && *orientation <= 8) ? *orientation : 1;
}

Image applyingExifOrientation(const Image& image, int orientation) {
    if (image.isEmpty() || orientation < 2 || orientation > 8) {
        return image;
    }
    const int w = image.pixelWidth();
    const int h = image.pixelHeight();
    // Orientations 5 to 8 transpose, so a 4 x 3 source shows as 3 x 4; the pixel count is the
    // same, so the buffer has the source's size.
    const bool swapsSides = orientation >= 5;
    const int displayWidth = swapsSides ? h : w;
    const int displayHeight = swapsSides ? w : h;
    const auto source = image.pixels();
    std::vector<std::uint32_t> pixels(source.size());
    for (int y = 0; y < displayHeight; ++y) {
        for (int x = 0; x < displayWidth; ++x) {
            const SourceCoordinate from = sourceFor(orientation, x, y, w, h);
            pixels[static_cast<std::size_t>(y) * displayWidth + x] =
                source[static_cast<std::size_t>(from.y) * w + from.x];
        }
    }
    // The scale carries over, so the point size swaps along with the pixel sides.
    return Image::fromPremultipliedPixels(displayWidth, displayHeight, std::move(pixels), image.scale());
}

} // namespace gfx
