#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "foundation/Data.h"
#include "foundation/Result.h"
#include "graphics/Color.h"
#include "graphics/Size.h"

namespace gfx {

/// A bitmap picture: premultiplied ARGB32 pixels (Cairo's layout, one native 32-bit integer a pixel,
/// rows packed without padding), a size in points and a scale (pixels = points x scale).
///
/// A cheap-to-copy value: copies share the same immutable pixels. The default image is the empty
/// image: valid, zero-sized, it draws nothing and has no PNG or JPEG form.
class Image {
public:
    /// The empty image.
    Image() = default;

    /// An image over the given pixels; `pixels` must hold width x height values, premultiplied.
    /// Non-positive dimensions or a wrong pixel count give the empty image; a non-positive or
    /// non-finite scale is taken as 1.
    static Image fromPremultipliedPixels(int pixelWidth, int pixelHeight, std::vector<std::uint32_t> pixels,
                                         double scale = 1.0);
    /// The longest side, in pixels, that `filled` and `resized` make (the decoders' default limit too).
    static constexpr int maximumSide = 16384;

    /// An image of one colour; empty when it would have no pixels or a side over `maximumSide`.
    static Image filled(Size points, double scale, Color color);

    /// Decodes PNG or JPEG bytes (chosen by their signature) at the given scale; see `ImageCodec`.
    static foundation::Result<Image> decode(const foundation::Data& bytes, double scale = 1.0);

    /// True for the empty image.
    bool isEmpty() const { return bitmap_ == nullptr; }
    /// The size in points.
    Size size() const;
    /// Pixels per point (1 for the empty image).
    double scale() const { return scale_; }
    /// The bitmap's size in pixels (0 for the empty image).
    int pixelWidth() const;
    int pixelHeight() const;
    /// The premultiplied pixels, row by row (empty for the empty image).
    std::span<const std::uint32_t> pixels() const;
    /// A number that names these pixels for as long as they exist; copies share it. 0 for the empty image.
    std::uint64_t identity() const;

    /// The pixel at (x, y), in pixels from the top left, unpremultiplied; clear outside the bitmap.
    Color pixelAt(int x, int y) const;
    /// The alpha at (x, y) in [0, 1]; 0 outside the bitmap.
    double alphaAt(int x, int y) const;

    /// PNG bytes of the pixels (straight alpha, 8 bits a channel); none for the empty image.
    std::optional<foundation::Data> pngData() const;
    /// JPEG bytes, composited on black; `quality` is clamped to [0, 1] and mapped to 0...100. None for
    /// the empty image.
    std::optional<foundation::Data> jpegData(double quality) const;

    /// The image redrawn at a new size in points and scale: area-averaged when shrinking, bilinear
    /// when growing. A size that rounds to no pixels, or to a side over `maximumSide`, gives the empty
    /// image.
    Image resized(Size points, double scale) const;
    /// The image composited over opaque black (what an opaque context keeps).
    Image flattenedOnBlack() const;
    /// The same pixels at another scale (the point size changes accordingly).
    Image withScale(double scale) const;

    /// When `image` is the last copy of its pixels, takes their storage, pixels as they are, and leaves it
    /// empty; otherwise none, and `image` stays as it is. For drawing the next picture over an earlier one.
    static std::optional<std::vector<std::uint32_t>> reclaimPixels(Image& image);

private:
    struct Bitmap {
        ~Bitmap(); // hands the pixels' storage on for the next picture
        int width = 0;
        int height = 0;
        std::uint64_t identity = 0;
        std::vector<std::uint32_t> pixels;
    };

    Image(std::shared_ptr<Bitmap> bitmap, double scale) : bitmap_(std::move(bitmap)), scale_(scale) {}

    // Shared and never changed while shared: only `reclaimPixels` takes the storage, from the last copy.
    std::shared_ptr<Bitmap> bitmap_;
    double scale_ = 1.0;
};

} // namespace gfx
