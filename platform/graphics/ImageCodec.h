#pragma once

#include <cstdint>
#include <span>

#include "foundation/Data.h"
#include "foundation/Result.h"
#include "graphics/Image.h"

namespace gfx {

/// How large a picture a decoder accepts; checked against the file's header BEFORE any pixel memory is
/// allocated, so a hostile file cannot make the process allocate gigabytes.
struct DecodeLimits {
    /// The longest side, in pixels.
    int maxSide = Image::maximumSide;
    /// The most pixels in all.
    std::int64_t maxPixels = 50'000'000;
};

/// The error domain of the image decoders and encoders ("gfx.image").
inline constexpr const char* imageErrorDomain = "gfx.image";

/// The codes of `imageErrorDomain`.
enum class ImageError : int {
    unknownFormat = 1,
    corrupt = 2,
    tooLarge = 3,
    unsupported = 4,
    encodingFailed = 5,
};

/// The bytes' format by signature: PNG, JPEG, or neither.
enum class ImageFormat { png, jpeg, unknown };

/// The format the bytes claim by their first bytes (no further check).
ImageFormat sniffImageFormat(std::span<const std::uint8_t> bytes);

/// Decodes a PNG (any bit depth, palette, grey, alpha; 16 bits are reduced to 8) into premultiplied
/// pixels. Truncated or corrupt files, and files over the limits, are errors, never crashes.
foundation::Result<Image> decodePNG(std::span<const std::uint8_t> bytes, double scale = 1.0,
                                    const DecodeLimits& limits = {});

/// Decodes a baseline or progressive JPEG (YCbCr or grey) and applies its EXIF orientation, so the
/// result stands the way the camera meant. Truncated or corrupt files, files over the limits and files
/// of more than 100 scans are errors; CMYK JPEGs are unsupported.
foundation::Result<Image> decodeJPEG(std::span<const std::uint8_t> bytes, double scale = 1.0,
                                     const DecodeLimits& limits = {});

/// PNG bytes of the image (straight alpha RGBA, 8 bits a channel).
foundation::Result<foundation::Data> encodePNG(const Image& image);

/// JPEG bytes of the image composited on black, at a quality in [0, 1] (clamped).
foundation::Result<foundation::Data> encodeJPEG(const Image& image, double quality);

/// The orientation tag (1...8) of a JPEG's APP1 Exif block, or 1 when there is none or it is malformed.
/// `app1` is the marker's payload (starting at "Exif\0\0").
int exifOrientation(std::span<const std::uint8_t> app1);

/// The image turned and mirrored as an EXIF orientation (1...8) says; other values change nothing.
Image applyingExifOrientation(const Image& image, int orientation);

} // namespace gfx
