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

bool samePixels(const gfx::Image& first, const gfx::Image& second) {
    return first.pixelWidth() == second.pixelWidth() && first.scale() == second.scale() &&
           std::ranges::equal(first.pixels(), second.pixels());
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
    updateEffect(visible, canvas.backingScale());
    if (!effect_.isEmpty()) {
        gfx::CanvasStateSaver saver(canvas);
        canvas.concat(ownToRoot.inverted());
        canvas.drawImage(effect_, visible);
    }
}

// The backdrop is kept while nothing behind the panel changed, so a scrubbed amount (or a new style) only
// blurs the kept picture again, from the shrunk copy the blur keeps of it. A backdrop drawn again with the
// same pixels is kept as it was, and so is the effect.
void VisualEffectView::updateEffect(const gfx::Rect& visible, double scale) {
    const double amount = presentationEffectAmount();
    const gfx::BlurStyle style = drawnStyle();
    const bool effectChanged = amount != effectAmount_ || style != effectStyle_;
    // Marked for display with the effect unchanged: by something this panel cannot see, so drawn again.
    const bool backdropKept = !backdropStale_ && !(needsDisplay() && !effectChanged) && backdropRect_ == visible &&
                              backdropScale_ == scale;
    bool backdropChanged = false;
    if (!backdropKept) {
        gfx::Image backdrop = renderBackdrop(visible, scale);
        backdropChanged = backdropRect_ != visible || backdropScale_ != scale || !samePixels(backdrop, backdrop_);
        if (backdropChanged) {
            backdrop_ = std::move(backdrop);
        }
        backdropRect_ = visible;
        backdropScale_ = scale;
        backdropStale_ = false;
    }
    if (!backdropChanged && !effectChanged && !effect_.isEmpty()) {
        return;
    }
    effect_ = backdrop_.isEmpty() ? gfx::Image() : gfx::VisualEffect::apply(backdrop_, style, amount);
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
// path, each in its place, into a picture of `area` (root space).
gfx::Image VisualEffectView::renderBackdrop(const gfx::Rect& area, double scale) {
    gfx::ImageContext context(area.size, {.scale = scale, .opaque = false});
    gfx::Canvas& canvas = context.canvas();
    canvas.translate(-area.minX(), -area.minY());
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
            backdropRenderer_.renderLayer(*sibling, canvas);
        }
    }
    return context.image();
}

} // namespace ui
