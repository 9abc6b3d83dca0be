#pragma once

#include <memory>

#include "graphics/CairoHandles.h"
#include "graphics/Canvas.h"

namespace gfx::detail {

/// What a canvas draws with: a Cairo context over the target surface (the context keeps the surface
/// alive). Private to the graphics module's sources; everywhere else the type is opaque.
struct CanvasBackend {
    CairoContext context;
};

/// A backend drawing into `target`, for the `Canvas` constructor.
inline std::unique_ptr<CanvasBackend> backendDrawingInto(cairo_surface_t* target) {
    return std::make_unique<CanvasBackend>(CanvasBackend{CairoContext(cairo_create(target))});
}

/// The canvas's Cairo context, for the graphics module's own text, artwork and image drawing. Whoever
/// draws with it leaves its state as they found it.
inline cairo_t* cairoContext(const Canvas& canvas) { return canvas.backend().context.get(); }

/// Draws the shadow the alpha of a popped group (`content`) casts onto the canvas's context, blurred,
/// offset and tinted as `shadow` says; the group itself is not drawn. The blur is taken from `cache` when
/// it was made from the same alpha, and kept there otherwise.
void drawShadow(cairo_t* context, cairo_pattern_t* content, const Shadow& shadow, ShadowCache& cache);

} // namespace gfx::detail
