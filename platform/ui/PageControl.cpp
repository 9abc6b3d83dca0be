/*
 * Keeps a page count and a current index, clamping the index each time either changes, and funnels
 * every setter through assignProperty with the invalidation that setter needs. A tap that ends
 * over the control moves one page toward the side of the current dot on which it landed, then
 * sends valueChanged. Drawing goes to ControlStyle. While suppressed (hidesForSinglePage with at
 * most one page), both draw and pointInside bail out, so the control neither shows nor takes
 * touches.
 */
#include "ui/PageControl.h"

#include <algorithm>

#include "ui/Appearance.h"
#include "ui/ControlStyle.h"
#include "ui/TapGestureRecognizer.h"

namespace ui {

std::shared_ptr<PageControl> PageControl::create(const gfx::Rect& frame) {
    std::shared_ptr<PageControl> control(new PageControl());
    control->setFrame(frame);
    Appearance<PageControl>::apply(*control);
    return control;
}

void PageControl::setNumberOfPages(int pages) {
    pages = std::max(pages, 0);
    // The closure clamps current_ against pages_: once pages_ is 2, a current page of 4 becomes 1,
    // and with no pages it becomes 0.
    assignProperty(pages_, pages, Invalidation::displayAndIntrinsicSize,
                   [this] { current_ = std::clamp(current_, 0, std::max(pages_ - 1, 0)); });
}

void PageControl::setCurrentPage(int page) {
    // std::max keeps the upper bound at least 0, so with no pages std::clamp never gets a range of
    // 0 to -1 and any page becomes 0.
    page = std::clamp(page, 0, std::max(pages_ - 1, 0));
    assignProperty(current_, page, Invalidation::display);
}

void PageControl::setHidesForSinglePage(bool hides) {
    assignProperty(hidesForSinglePage_, hides, Invalidation::display);
}

void PageControl::setPageIndicatorTintColor(gfx::Color color) {
    assignProperty(tint_, color, Invalidation::display);
}
void PageControl::setCurrentPageIndicatorTintColor(gfx::Color color) {
    assignProperty(currentTint_, color, Invalidation::display);
}

std::optional<gfx::Size> PageControl::intrinsicContentSize() const {
    // Zero pages give a zero width.
    return gfx::Size{ControlStyle::dotPitch * pages_, defaultHeight};
}

bool PageControl::pointInside(gfx::Point point) const {
    // A suppressed control fails hit testing, so taps go to the views behind it.
    return !isSuppressed() && Control::pointInside(point);
}

bool PageControl::claimsGesture(const GestureRecognizer& recognizer) const {
    return dynamic_cast<const TapGestureRecognizer*>(&recognizer) != nullptr;
}

void PageControl::endTracking(const Touch& touch, const TouchEvent& /*event*/) {
    const gfx::Point location = touch.location(this);
    // Without a page, the clamp below would get the empty range 0 to -1.
    if (!pointInside(location) || pages_ == 0) {
        return;
    }
    // The dots are centred on midX: with 5 pages and current 0, the current dot lies two pitches
    // left of the centre.
    const double currentX = bounds().midX() + ControlStyle::dotPitch * (current_ - (pages_ - 1) / 2.0);
    // At either end the clamp gives back the current page, e.g. a tap left of the first dot, and
    // the check below returns without sending anything.
    const int page = std::clamp(location.x < currentX ? current_ - 1 : current_ + 1, 0, pages_ - 1);
    if (page == current_) {
        return;
    }
    setCurrentPage(page);
    sendActions(ControlEvent::valueChanged);
}

void PageControl::draw(gfx::Canvas& canvas, const gfx::Rect& /*rect*/) {
    if (isSuppressed()) {
        return;
    }
    ControlStyle::drawPageDots(canvas, bounds(), pages_, current_, tint_, currentTint_);
}

} // namespace ui
