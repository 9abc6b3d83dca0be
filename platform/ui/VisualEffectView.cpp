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

void VisualEffectView::draw(gfx::Canvas& canvas, const gfx::Rect& /*rect*/) {
    if (!drawsBackdrop()) {
        return;
    }
    // The effect is worked out where the panel shows on screen, in the root's points at the target's
    // pixel scale, so a panel under a transform (the background's, scaled by 10) blurs what lies behind
    // it by the same screen distance as an untransformed one, at full resolution.
    const gfx::AffineTransform ownToRoot = toRoot(*this);
    const gfx::Rect visible = ownToRoot.apply(bounds()).intersection(rootBounds()).integral();
    if (visible.isEmpty()) {
        return;
    }
    const double scale = canvas.backingScale();
    const double amount = presentationEffectAmount();
    const bool fresh = !needsDisplay() && effectRect_ == visible && effectScale_ == scale &&
                       effectAmount_ == amount && effectStyle_ == drawnStyle();
    if (!fresh) {
        const gfx::Image backdrop = renderBackdrop(visible, scale);
        effect_ = backdrop.isEmpty() ? gfx::Image() : gfx::VisualEffect::apply(backdrop, drawnStyle(), amount);
        effectRect_ = visible;
        effectScale_ = scale;
        effectAmount_ = amount;
        effectStyle_ = drawnStyle();
    }
    if (!effect_.isEmpty()) {
        gfx::CanvasStateSaver saver(canvas);
        canvas.concat(ownToRoot.inverted());
        canvas.drawImage(effect_, visible);
    }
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
