#pragma once

#include <memory>

#include <cairo.h>

#include "graphics/Image.h"

namespace gfx {

/// Owning handles for Cairo objects: each releases its reference when it goes.
struct CairoContextRelease {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
struct CairoSurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoPatternRelease {
    void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};

using CairoContext = std::unique_ptr<cairo_t, CairoContextRelease>;
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceRelease>;
using CairoPattern = std::unique_ptr<cairo_pattern_t, CairoPatternRelease>;

/// A Cairo image surface that reads an image's pixels in place. Cairo's API wants writable memory, but
/// a surface used only as a source or mask is never written; the image must outlive the surface.
/// Null for the empty image.
CairoSurface surfaceReading(const Image& image);

} // namespace gfx
