#include "graphics/ImageContext.h"

#include <cmath>

#include "graphics/CanvasBackend.h"
#include "graphics/Screen.h"

namespace gfx {

namespace {

constexpr double maximumSide = 16384.0;

int pixelCount(double points, double scale) {
    const double pixels = std::round(points * scale);
    return (pixels >= 1.0 && pixels <= maximumSide) ? static_cast<int>(pixels) : 0;
}

} // namespace

ImageContext::ImageContext(Size points, ImageContextFormat format)
    : size_(points),
      scale_(std::isfinite(format.scale) && format.scale > 0.0 ? format.scale : Screen::mainScale()),
      opaque_(format.opaque) {
    int width = pixelCount(points.width, scale_);
    int height = pixelCount(points.height, scale_);
    if (width == 0 || height == 0) {
        width = height = 0;
    }
    const CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    canvas_ = std::make_unique<Canvas>(detail::backendDrawingInto(surface.get()), scale_);
    if (opaque_) {
        cairo_t* cr = detail::cairoContext(*canvas_);
        cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
        cairo_paint(cr);
    }
}

ImageContext::~ImageContext() = default;

Image ImageContext::image() const {
    Image picture = imageFromSurface(cairo_get_target(detail::cairoContext(*canvas_)), scale_);
    return opaque_ ? picture.flattenedOnBlack() : picture;
}

} // namespace gfx
