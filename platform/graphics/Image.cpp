/*
 * Implements Image as a shared bitmap plus a scale: factories validate sizes and build a Bitmap,
 * accessors read it with empty-image fallbacks, and transforms build new Bitmaps instead of
 * editing shared ones. Pixel buffers circulate through PixelBufferPool: filled and
 * flattenedOnBlack take buffers from it, each Bitmap hands its storage back when destroyed, and
 * reclaimPixels lets a caller take the storage of the last copy directly.
 */
#include "graphics/Image.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "graphics/ImageCodec.h"
#include "graphics/ImageResampler.h"
#include "graphics/PixelBufferPool.h"

namespace gfx {

namespace {

// Pre-incremented from 0, so the first identity is 1 and 0 is left for the empty image; atomic so
// images built on different threads get distinct numbers.
std::uint64_t nextIdentity() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// Zero, negative, infinite and NaN scales all become 1, so later divisions by the scale never
// divide by zero.
double validScale(double scale) { return (std::isfinite(scale) && scale > 0.0) ? scale : 1.0; }

// NaN fails both comparisons, so a NaN side is rejected too.
bool isPixelSide(double pixels) { return pixels >= 1.0 && pixels <= Image::maximumSide; }

} // namespace

Image::Bitmap::~Bitmap() { PixelBufferPool::recycle(std::move(pixels)); }

Image Image::fromPremultipliedPixels(int pixelWidth, int pixelHeight, std::vector<std::uint32_t> pixels,
                                     double scale) {
    // Multiplying as size_t keeps width x height from overflowing int before the comparison.
    if (pixelWidth <= 0 || pixelHeight <= 0 ||
        pixels.size() != static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight)) {
        return {};
    }
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->width = pixelWidth;
    bitmap->height = pixelHeight;
    bitmap->identity = nextIdentity();
    bitmap->pixels = std::move(pixels);
    return Image(std::move(bitmap), validScale(scale));
}

Image Image::filled(Size points, double scale, Color color) {
    scale = validScale(scale);
    // Sides round to whole pixels: 10.2 x 5 points at scale 3 gives 31 x 15 pixels.
    const double width = std::round(points.width * scale);
    const double height = std::round(points.height * scale);
    if (!isPixelSide(width) || !isPixelSide(height)) {
        return {};
    }
    auto pixels = PixelBufferPool::filled(static_cast<std::size_t>(width * height), color.toARGB32());
    return fromPremultipliedPixels(static_cast<int>(width), static_cast<int>(height), std::move(pixels), scale);
}

foundation::Result<Image> Image::decode(const foundation::Data& bytes, double scale) {
    switch (sniffImageFormat(bytes)) {
    case ImageFormat::png: return decodePNG(bytes, scale);
    case ImageFormat::jpeg: return decodeJPEG(bytes, scale);
    case ImageFormat::unknown: break;
    }
    return foundation::SimpleError::make(imageErrorDomain, static_cast<int>(ImageError::unknownFormat),
                                         "The data is not a PNG or JPEG picture.");
}

Size Image::size() const {
    if (!bitmap_) {
        return {};
    }
    // For example 1290 pixels at scale 3 is 430 points wide.
    return {bitmap_->width / scale_, bitmap_->height / scale_};
}

int Image::pixelWidth() const { return bitmap_ ? bitmap_->width : 0; }

int Image::pixelHeight() const { return bitmap_ ? bitmap_->height : 0; }

std::span<const std::uint32_t> Image::pixels() const {
    return bitmap_ ? std::span<const std::uint32_t>(bitmap_->pixels) : std::span<const std::uint32_t>();
}

std::uint64_t Image::identity() const { return bitmap_ ? bitmap_->identity : 0; }

Color Image::pixelAt(int x, int y) const {
    if (!bitmap_ || x < 0 || y < 0 || x >= bitmap_->width || y >= bitmap_->height) {
        return Color::clear();
    }
    // Rows are packed without padding, so pixel (x, y) sits at y x width + x.
    return Color::fromARGB32(bitmap_->pixels[static_cast<std::size_t>(y) * bitmap_->width + x]);
}

double Image::alphaAt(int x, int y) const { return pixelAt(x, y).alphaComponent(); }

std::optional<foundation::Data> Image::pngData() const {
    auto encoded = encodePNG(*this);
    if (!encoded) {
        return std::nullopt;
    }
    // The encoder's error is dropped; callers only learn that there is no data.
    return std::move(*encoded);
}

std::optional<foundation::Data> Image::jpegData(double quality) const {
    auto encoded = encodeJPEG(*this, quality);
    if (!encoded) {
        return std::nullopt;
    }
    return std::move(*encoded);
}

Image Image::resized(Size points, double scale) const {
    scale = validScale(scale);
    const double width = std::round(points.width * scale);
    const double height = std::round(points.height * scale);
    if (!bitmap_ || !isPixelSide(width) || !isPixelSide(height)) {
        return {};
    }
    const auto targetWidth = static_cast<int>(width);
    const auto targetHeight = static_cast<int>(height);
    // When rounding lands on the current pixel size the pixels are shared, not resampled; only the
    // scale changes.
    if (targetWidth == bitmap_->width && targetHeight == bitmap_->height) {
        return withScale(scale);
    }
    auto pixels = resamplePremultiplied(bitmap_->pixels, bitmap_->width, bitmap_->height, targetWidth, targetHeight);
    return fromPremultipliedPixels(targetWidth, targetHeight, std::move(pixels), scale);
}

Image Image::flattenedOnBlack() const {
    if (!bitmap_) {
        return {};
    }
    // Premultiplied colour over black is the colour itself; only the alpha becomes opaque.
    auto pixels = PixelBufferPool::unfilled(bitmap_->pixels.size());
    // Alpha is the top byte of each ARGB32 value, so OR-ing sets it to 255 and leaves the colour
    // bytes as they are.
    std::transform(bitmap_->pixels.begin(), bitmap_->pixels.end(), pixels.begin(),
                   [](std::uint32_t pixel) { return pixel | 0xFF000000u; });
    return fromPremultipliedPixels(bitmap_->width, bitmap_->height, std::move(pixels), scale_);
}

Image Image::withScale(double scale) const {
    if (!bitmap_) {
        return {};
    }
    return Image(bitmap_, validScale(scale));
}

// The last copy cannot be copied again by anyone else; the fence makes the other copies' last reads of the
// pixels happen before they are written over.
std::optional<std::vector<std::uint32_t>> Image::reclaimPixels(Image& image) {
    // A use count of 1 means no other Image shares this bitmap, so overwriting the pixels cannot
    // show up elsewhere.
    if (!image.bitmap_ || image.bitmap_.use_count() != 1) {
        return std::nullopt;
    }
    std::atomic_thread_fence(std::memory_order_acquire);
    // The exchange leaves the Bitmap's vector empty, so the destructor run when the next line
    // drops the last reference has none of the taken storage to recycle.
    auto pixels = std::exchange(image.bitmap_->pixels, {});
    image = Image();
    return pixels;
}

} // namespace gfx
