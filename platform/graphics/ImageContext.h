#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "graphics/Canvas.h"
#include "graphics/Image.h"
#include "graphics/Size.h"

namespace gfx {

/// How an image context is made.
struct ImageContextFormat {
    /// Pixels per point; 0 means the main screen's (`Screen::mainScale()`).
    double scale = 0.0;
    /// An opaque context starts black and its image has no transparency (alpha forced to 1, which for
    /// premultiplied pixels is compositing over black).
    bool opaque = false;
};

/// An offscreen bitmap to draw into: a canvas over a fresh, transparent
/// (or, if opaque, black) ARGB32 surface of size x scale pixels, rounded to whole pixels. A size of no
/// pixels, or over 16384 pixels a side, gives a context that draws nothing and whose image is empty.
///
///     gfx::ImageContext context({40, 20}, {.scale = 2});
///     context.canvas().fillRect({0, 0, 40, 20}, gfx::Color::red());
///     gfx::Image picture = context.image();
class ImageContext {
public:
    explicit ImageContext(Size points, ImageContextFormat format = {});
    /// A context drawing over `pixels` as they are (premultiplied, row by row, as an image of this size
    /// and scale holds them), for redrawing part of an earlier picture; with the wrong number of pixels,
    /// a fresh context as above.
    ImageContext(Size points, ImageContextFormat format, std::vector<std::uint32_t> pixels);
    ~ImageContext();
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    /// The canvas drawing into this context; it lives as long as the context.
    Canvas& canvas() { return *canvas_; }
    /// A copy of what has been drawn so far, at the context's scale.
    Image image() const&;
    /// What has been drawn, taking the context's pixels instead of copying them: the context is spent,
    /// and its canvas draws nothing afterwards.
    ///
    ///     gfx::Image picture = std::move(context).image();
    Image image() &&;

    /// The size in points, as asked for.
    Size size() const { return size_; }
    /// The pixels per point in use (the screen's when 0 was asked for).
    double scale() const { return scale_; }
    bool isOpaque() const { return opaque_; }

private:
    /// Paints the whole surface black (opaque) or clear.
    void clearAll();
    /// The surface's pixels, flushed; none when it has none or is spent.
    std::span<const std::uint32_t> drawnPixels() const;
    /// An image of these pixels, made opaque if the context is.
    Image picture(std::vector<std::uint32_t> pixels) const;

    Size size_;
    double scale_ = 1.0;
    bool opaque_ = false;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    bool spent_ = false;
    /// The surface's memory when it is storage kept from an earlier picture (else Cairo's own); the
    /// canvas (and its surface) goes first.
    std::vector<std::uint32_t> pixels_;
    std::unique_ptr<Canvas> canvas_;
};

} // namespace gfx
