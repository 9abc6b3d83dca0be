/*
 * Renders a view's layer tree offscreen into an image context, using a Renderer whose backing
 * cache is opened read-only.
 */
#include "ui/Snapshot.h"

#include <cmath>
#include <utility>

#include "graphics/ImageContext.h"
#include "ui/Renderer.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

gfx::Image snapshot(View& view, SnapshotOptions options) {
    if (const std::shared_ptr<Window> window = options.afterScreenUpdates ? view.window() : nullptr) {
        window->layoutIfNeeded();
    }
    view.layoutIfNeeded();
    const gfx::Rect bounds = view.bounds();
    gfx::ImageContext context(bounds.size, {.scale = options.scale, .opaque = options.opaque});
    // Shifting by the bounds origin puts the bounds' top-left corner at the image's first pixel.
    context.canvas().translate(-bounds.origin.x, -bounds.origin.y);
    Renderer renderer(Renderer::BackingCache::readOnly);
    renderer.renderLayer(view, context.canvas());
    return std::move(context).image();
}

std::uint8_t alphaAt(View& view, gfx::Point point) {
    gfx::ImageContext context({1.0, 1.0}, {.scale = 1.0});
    // Translating by -point makes the single pixel cover the point; its alpha is then scaled by
    // 255 and rounded.
    context.canvas().translate(-point.x, -point.y);
    Renderer renderer(Renderer::BackingCache::readOnly);
    renderer.renderLayer(view, context.canvas());
    return static_cast<std::uint8_t>(std::lround(std::move(context).image().alphaAt(0, 0) * 255.0));
}

} // namespace ui
