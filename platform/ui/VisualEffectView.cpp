#include "ui/VisualEffectView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/ImageContext.h"
#include "ui/Appearance.h"
#include "ui/ViewGeometry.h"

namespace ui {

namespace {

gfx::AffineTransform placement(const View& view) {
    return placementTransform(view.presentationCenter(), view.presentationBounds(), view.presentationTransform());
}

/// Own space to root space, through every placement on the way.
gfx::AffineTransform toRoot(const View& view) {
    gfx::AffineTransform transform = gfx::AffineTransform::identity();
    const View* current = &view;
    while (const std::shared_ptr<View> parent = current->superview()) {
        transform = transform.concatenating(placement(*current));
        current = parent.get(); // the tree keeps it alive
    }
    return transform;
}

double amountFor(gfx::BlurStyle style) { return style == gfx::BlurStyle::none ? 0.0 : 1.0; }

// How many backdrops are being drawn now (a panel's backdrop may hold another panel). Main thread only.
int backdropDepth = 0;

bool samePixels(const gfx::Image& first, const gfx::Image& second) {
    return first.pixelWidth() == second.pixelWidth() && first.scale() == second.scale() &&
           std::ranges::equal(first.pixels(), second.pixels());
}

/// `image` with its last column and row (as asked) replaced by the ones before them.
gfx::Image withEdgesRepeated(const gfx::Image& image, bool column, bool row) {
    const int width = image.pixelWidth(), height = image.pixelHeight();
    std::vector<std::uint32_t> pixels(image.pixels().begin(), image.pixels().end());
    if (column && width > 1) {
        for (int y = 0; y < height; ++y) {
            pixels[static_cast<std::size_t>(y) * width + width - 1] = pixels[static_cast<std::size_t>(y) * width + width - 2];
        }
    }
    if (row && height > 1) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(height - 2) * width, width,
                    pixels.begin() + static_cast<std::ptrdiff_t>(height - 1) * width);
    }
    return gfx::Image::fromPremultipliedPixels(width, height, std::move(pixels), image.scale());
}

} // namespace

VisualEffectView::VisualEffectView(gfx::BlurStyle style)
    : style_(style), amount_(std::string(effectAmountKey), amountFor(style)) {}

std::shared_ptr<VisualEffectView> VisualEffectView::create(gfx::BlurStyle style, const gfx::Rect& frame) {
    std::shared_ptr<VisualEffectView> view(new VisualEffectView(style));
    view->setFrame(frame);
    view->finishCreation();
    return view;
}

void VisualEffectView::finishCreation() {
    contentView_ = View::create();
    addSubview(contentView_);
    Appearance<VisualEffectView>::apply(*this);
}

void VisualEffectView::setStyle(gfx::BlurStyle style) {
    if (style == style_) {
        return;
    }
    if (style == gfx::BlurStyle::none) {
        fadingStyle_ = style_;
    }
    style_ = style;
    amount_.set(*this, amountFor(style));
    setNeedsDisplay();
}

void VisualEffectView::setEffectAmount(double amount) {
    const double clamped = std::isnan(amount) ? 0.0 : std::clamp(amount, 0.0, 1.0);
    if (clamped == amount_.value()) {
        return;
    }
    amount_.set(*this, clamped);
    setNeedsDisplay();
}

bool VisualEffectView::drawsBackdrop() const {
    return drawnStyle() != gfx::BlurStyle::none && presentationEffectAmount() > 0.0;
}

void VisualEffectView::layoutSubviews() { contentView_->setFrame(bounds()); }

void VisualEffectView::didMoveToWindow() { backdropStale_ = true; }

void VisualEffectView::backdropDidChange() { backdropStale_ = true; }

void VisualEffectView::draw(gfx::Canvas& canvas, const gfx::Rect& /*rect*/) {
    if (!drawsBackdrop()) {
        return;
    }
    // The effect is worked out where the panel shows on screen, in the root's points at the target's
    // pixel scale, so a panel under a transform (the background's, scaled by 10) blurs what lies behind
    // it by the same screen distance as an untransformed one.
    const gfx::AffineTransform ownToRoot = toRoot(*this);
    const gfx::Rect visible = ownToRoot.apply(bounds()).intersection(rootBounds()).integral();
    if (visible.isEmpty()) {
        return;
    }
    // Drawn into the backdrop of a panel in front, the kept effect serves at any scale: working it out
    // again at that panel's reduced scale would only be thrown away by the next frame at full scale.
    const bool keptServes = backdropDepth > 0 && !effect_.isEmpty() && effectRect_ == visible;
    if (!keptServes) {
        updateEffect(visible, canvas.backingScale());
    }
    if (!effect_.isEmpty()) {
        gfx::CanvasStateSaver saver(canvas);
        canvas.concat(ownToRoot.inverted());
        canvas.drawImage(effect_, visible);
    }
}

// The backdrop is drawn as small as the blur will work on it, and kept while nothing behind the panel
// changed, so a scrubbed amount (or a new style) only blurs the kept small picture again. A backdrop drawn
// again with the same pixels keeps the effect too.
void VisualEffectView::updateEffect(const gfx::Rect& visible, double scale) {
    const double amount = presentationEffectAmount();
    const gfx::BlurStyle style = drawnStyle();
    const auto pixelWidth = static_cast<int>(std::lround(visible.width() * scale));
    const auto pixelHeight = static_cast<int>(std::lround(visible.height() * scale));
    const int factor = gfx::VisualEffect::reduction(pixelWidth, pixelHeight, scale, style, amount);
    const bool effectChanged = amount != effectAmount_ || style != effectStyle_;
    // Marked for display with the effect unchanged: by something this panel cannot see, so drawn again.
    const bool backdropKept = !backdropStale_ && !(needsDisplay() && !effectChanged) && backdropRect_ == visible &&
                              backdropScale_ == scale && backdropFactor_ == factor;
    bool backdropChanged = false;
    if (!backdropKept) {
        gfx::Image backdrop = renderBackdrop(visible, scale, factor);
        backdropChanged = backdropRect_ != visible || backdropScale_ != scale || backdropFactor_ != factor ||
                          !samePixels(backdrop, backdrop_);
        backdrop_ = std::move(backdrop);
        backdropRect_ = visible;
        backdropScale_ = scale;
        backdropFactor_ = factor;
        backdropStale_ = false;
    }
    if (!backdropChanged && !effectChanged && !effect_.isEmpty()) {
        return;
    }
    effect_ = backdrop_.isEmpty()
                  ? gfx::Image()
                  : gfx::VisualEffect::applyReduced(backdrop_, factor, pixelWidth, pixelHeight, style, amount);
    effectRect_ = visible;
    effectAmount_ = amount;
    effectStyle_ = style;
}

gfx::Rect VisualEffectView::rootBounds() const {
    const View* root = this;
    while (const std::shared_ptr<View> parent = root->superview()) {
        root = parent.get(); // the tree keeps it alive
    }
    return root->presentationBounds();
}

// Walks from the root down to this view, drawing each ancestor's own layer and the siblings behind the
// path, each in its place, into a picture of `area` (root space) `factor` times smaller a side than at
// `scale`. The picture covers whole small pixels: where the area ends inside one, the last small row or
// column repeats the one before, as the blur reads its edges.
gfx::Image VisualEffectView::renderBackdrop(const gfx::Rect& area, double scale, int factor) {
    const auto smallSide = [&](double points) {
        return (static_cast<int>(std::lround(points * scale)) + factor - 1) / factor;
    };
    const int width = smallSide(area.width()), height = smallSide(area.height());
    const double smallScale = scale / factor;
    gfx::ImageContext context({width / smallScale, height / smallScale}, {.scale = smallScale, .opaque = false});
    gfx::Canvas& canvas = context.canvas();
    canvas.translate(-area.minX(), -area.minY());
    // At full scale the views' kept backings serve; drawn small, they are drawn afresh and left as they are.
    Renderer& renderer = factor == 1 ? backdropRenderer_ : reducedBackdropRenderer_;
    ++backdropDepth;
    // Not owning: the tree keeps every view on the path alive while it draws.
    std::vector<View*> path{this};
    while (const std::shared_ptr<View> parent = path.back()->superview()) {
        path.push_back(parent.get());
    }
    std::ranges::reverse(path);
    for (std::size_t level = 0; level + 1 < path.size(); ++level) {
        View& ancestor = *path[level];
        if (ancestor.isHidden() || ancestor.presentationAlpha() <= 0.0) {
            break;
        }
        gfx::CanvasStateSaver saver(canvas);
        canvas.concat(toRoot(ancestor));
        if (const auto color = ancestor.presentationBackgroundColor()) {
            canvas.fillRect(ancestor.presentationBounds(), *color);
        }
        if (!ancestor.contents().isEmpty()) {
            canvas.drawImage(ancestor.contents(), ancestor.presentationBounds(), ancestor.contentMode());
        }
        const View* next = path[level + 1];
        for (const auto& sibling : std::vector(ancestor.subviews())) {
            if (sibling.get() == next) {
                break;
            }
            gfx::CanvasStateSaver placed(canvas);
            canvas.concat(placement(*sibling));
            renderer.renderLayer(*sibling, canvas);
        }
    }
    --backdropDepth;
    const gfx::Image drawn = context.image();
    const bool partialColumn = std::lround(area.width() * scale) % factor != 0;
    const bool partialRow = std::lround(area.height() * scale) % factor != 0;
    return partialColumn || partialRow ? withEdgesRepeated(drawn, partialColumn, partialRow) : drawn;
}

} // namespace ui
