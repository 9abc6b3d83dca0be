/*
 * Builds a view that fills its bounds with a stored linear gradient, redrawing only when a
 * gradient with different colours, locations or end points is set.
 */
#include "ui/GradientView.h"

#include "graphics/Canvas.h"

namespace ui {

namespace {

bool sameGradient(const gfx::Gradient& a, const gfx::Gradient& b) {
    return a.colors == b.colors && a.locations == b.locations && a.startPoint == b.startPoint &&
           a.endPoint == b.endPoint;
}

} // namespace

GradientView::GradientView(gfx::Gradient gradient) : gradient_(std::move(gradient)) {}

std::shared_ptr<GradientView> GradientView::create(gfx::Gradient gradient, const gfx::Rect& frame) {
    std::shared_ptr<GradientView> view(new GradientView(std::move(gradient)));
    view->setFrame(frame);
    view->setUserInteractionEnabled(false);
    return view;
}

void GradientView::setGradient(gfx::Gradient gradient) {
    // Comparing field by field lets an equal gradient skip setNeedsDisplay.
    if (sameGradient(gradient, gradient_)) {
        return;
    }
    gradient_ = std::move(gradient);
    setNeedsDisplay();
}

void GradientView::draw(gfx::Canvas& canvas, const gfx::Rect& /*rect*/) {
    // With no colours the canvas is not called, so an empty gradient draws nothing.
    if (!gradient_.colors.empty()) {
        canvas.drawLinearGradient(gradient_, bounds());
    }
}

} // namespace ui
