#include "graphics/ImageContext.h"

#include <algorithm>
#include <cmath>
#include <optional>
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

ImageContext::ImageContext(Size points, ImageContextFormat format)
    : ImageContext(points, format, std::vector<std::uint32_t>{}) {}

// Without pixels to draw over, kept storage is drawn into in place, whatever it held: one paint of the
// whole surface makes it black or clear. Without any, Cairo's fresh surface starts clear and untouched
// (its zero pages cost nothing until drawn on).
ImageContext::ImageContext(Size points, ImageContextFormat format, std::vector<std::uint32_t> pixels)
    : size_(points),
      scale_(std::isfinite(format.scale) && format.scale > 0.0 ? format.scale : Screen::mainScale()),
      opaque_(format.opaque) {
    pixelWidth_ = pixelCount(points.width, scale_);
    pixelHeight_ = pixelCount(points.height, scale_);
    if (pixelWidth_ == 0 || pixelHeight_ == 0) {
        pixelWidth_ = pixelHeight_ = 0;
    }
    const auto count = static_cast<std::size_t>(pixelWidth_) * static_cast<std::size_t>(pixelHeight_);
    const bool drawnOver = count > 0 && pixels.size() == count;
    std::optional<std::vector<std::uint32_t>> kept =
        drawnOver ? std::optional(std::move(pixels)) : PixelBufferPool::take(count);
    if (kept) {
        pixels_ = std::move(*kept);
    }
    const CairoSurface surface(
        kept ? cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels_.data()),
                                                   CAIRO_FORMAT_ARGB32, pixelWidth_, pixelHeight_, pixelWidth_ * 4)
             : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth_, pixelHeight_));
    canvas_ = std::make_unique<Canvas>(detail::backendDrawingInto(surface.get()), scale_);
    if (!drawnOver && (kept || opaque_)) {
        clearAll();
    }
}

// A clear of the whole surface also marks it clear for Cairo, which then draws on it as on a fresh one (its
// rounding included).
void ImageContext::clearAll() {
    cairo_t* cr = detail::cairoContext(*canvas_);
    cairo_save(cr);
    cairo_set_operator(cr, opaque_ ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_CLEAR);
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Whatever still holds the surface must not reach the pixels once they are freed or given away.
ImageContext::~ImageContext() {
    cairo_surface_finish(targetOf(*canvas_));
    canvas_.reset();
    PixelBufferPool::recycle(std::move(pixels_));
}

std::span<const std::uint32_t> ImageContext::drawnPixels() const {
    if (spent_) {
        return {}; // a finished surface still points at the pixels it gave away
    }
    cairo_surface_t* surface = targetOf(*canvas_);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || data == nullptr || pixelWidth_ == 0) {
        return {};
    }
    return {reinterpret_cast<const std::uint32_t*>(data),
            static_cast<std::size_t>(pixelWidth_) * static_cast<std::size_t>(pixelHeight_)};
}

Image ImageContext::picture(std::vector<std::uint32_t> pixels) const {
    if (opaque_) {
        // Alpha is forced to 1: premultiplied colour over black is the colour itself. Eight at a time,
        // which the compiler makes vector operations of.
        std::size_t index = 0;
        for (; index + 8 <= pixels.size(); index += 8) {
            for (std::size_t lane = 0; lane < 8; ++lane) {
                pixels[index + lane] |= opaqueBlack;
            }
        }
        for (; index < pixels.size(); ++index) {
            pixels[index] |= opaqueBlack;
        }
    }
    return Image::fromPremultipliedPixels(pixelWidth_, pixelHeight_, std::move(pixels), scale_);
}

// A copy, into kept storage when there is some, else constructed straight from the pixels (one pass).
Image ImageContext::image() const& {
    const std::span<const std::uint32_t> drawn = drawnPixels();
    if (drawn.empty()) {
        return {};
    }
    auto kept = PixelBufferPool::take(drawn.size());
    if (!kept) {
        return picture(std::vector<std::uint32_t>(drawn.begin(), drawn.end()));
    }
    std::copy(drawn.begin(), drawn.end(), kept->begin());
    return picture(std::move(*kept));
}

Image ImageContext::image() && {
    Image taken = pixels_.empty() || drawnPixels().empty() ? std::as_const(*this).image()
                                                           : picture(std::exchange(pixels_, {}));
    cairo_surface_finish(targetOf(*canvas_));
    spent_ = true;
    return taken;
}

} // namespace gfx
