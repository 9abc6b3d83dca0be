#include "graphics/ImageContext.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "graphics/CanvasBackend.h"
#include "graphics/PixelBufferPool.h"
#include "graphics/Screen.h"

namespace gfx {

namespace {

constexpr double maximumSide = 16384.0;
constexpr std::uint32_t opaqueBlack = 0xFF000000u;

int pixelCount(double points, double scale) {
    const double pixels = std::round(points * scale);
    return (pixels >= 1.0 && pixels <= maximumSide) ? static_cast<int>(pixels) : 0;
}

cairo_surface_t* targetOf(const Canvas& canvas) { return cairo_get_target(detail::cairoContext(canvas)); }

} // namespace

// The pixels start as they must look (black or clear) in one pass over storage the pool may already have
// touched, and the surface draws into them in place.
ImageContext::ImageContext(Size points, ImageContextFormat format)
    : size_(points),
      scale_(std::isfinite(format.scale) && format.scale > 0.0 ? format.scale : Screen::mainScale()),
      opaque_(format.opaque) {
    pixelWidth_ = pixelCount(points.width, scale_);
    pixelHeight_ = pixelCount(points.height, scale_);
    if (pixelWidth_ == 0 || pixelHeight_ == 0) {
        pixelWidth_ = pixelHeight_ = 0;
    }
    const auto count = static_cast<std::size_t>(pixelWidth_) * static_cast<std::size_t>(pixelHeight_);
    pixels_ = PixelBufferPool::filled(count, opaque_ ? opaqueBlack : 0u);
    auto* data = count > 0 ? reinterpret_cast<unsigned char*>(pixels_.data()) : nullptr;
    const CairoSurface surface(
        data != nullptr
            ? cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, pixelWidth_, pixelHeight_, pixelWidth_ * 4)
            : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0));
    canvas_ = std::make_unique<Canvas>(detail::backendDrawingInto(surface.get()), scale_);
    if (!opaque_) {
        // Cairo draws onto a surface it knows to be clear in its own way (rounding included); only a
        // clear of the whole surface tells it so.
        cairo_t* cr = detail::cairoContext(*canvas_);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
}

// Whatever still holds the surface must not reach the pixels once they are freed or given away.
ImageContext::~ImageContext() {
    cairo_surface_finish(targetOf(*canvas_));
    canvas_.reset();
    PixelBufferPool::recycle(std::move(pixels_));
}

Image ImageContext::image() const& {
    cairo_surface_t* surface = targetOf(*canvas_);
    cairo_surface_flush(surface);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || pixels_.empty()) {
        return {};
    }
    auto copy = PixelBufferPool::reserved(pixels_.size());
    if (opaque_) {
        // Alpha is forced to 1: premultiplied colour over black is the colour itself.
        std::transform(pixels_.begin(), pixels_.end(), std::back_inserter(copy),
                       [](std::uint32_t pixel) { return pixel | opaqueBlack; });
    } else {
        copy.assign(pixels_.begin(), pixels_.end());
    }
    return Image::fromPremultipliedPixels(pixelWidth_, pixelHeight_, std::move(copy), scale_);
}

Image ImageContext::image() && {
    cairo_surface_t* surface = targetOf(*canvas_);
    cairo_surface_flush(surface);
    const bool drawable = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && !pixels_.empty();
    cairo_surface_finish(surface);
    if (!drawable) {
        return {};
    }
    if (opaque_) {
        for (std::uint32_t& pixel : pixels_) {
            pixel |= opaqueBlack;
        }
    }
    return Image::fromPremultipliedPixels(pixelWidth_, pixelHeight_, std::exchange(pixels_, {}), scale_);
}

} // namespace gfx
