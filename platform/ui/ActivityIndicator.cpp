/*
 * A spinner view that steps its brightest spoke through `spokes` positions. `startAnimating` and
 * `stopAnimating` set the animating flag and visibility, then call `updateDisplayLink`. That call
 * keeps a display link alive only while the view animates and has a window; `didMoveToWindow`
 * calls it again when the window changes. Each frame, `tick` works out the step from the time
 * since the start and asks for a redraw only when the step changes. `draw` passes that step to
 * `ControlStyle`.
 */
#include "ui/ActivityIndicator.h"

#include <cmath>

#include "foundation/Clock.h"
#include "ui/ControlStyle.h"
#include "ui/Window.h"

namespace ui {

namespace {

// Large is 37 points square and medium 20, used for the frame, the intrinsic size and
// `sizeThatFits`.
double sideOf(ActivityIndicatorStyle style) {
    return style == ActivityIndicatorStyle::large ? 37.0 : 20.0;
}

} // namespace

std::shared_ptr<ActivityIndicator> ActivityIndicator::create(ActivityIndicatorStyle style) {
    // The constructor is protected, so `make_shared` cannot reach it and `new` is used directly.
    // Being owned by a `shared_ptr` is what lets `shared_from_this` work in `updateDisplayLink`.
    std::shared_ptr<ActivityIndicator> indicator(new ActivityIndicator(style));
    indicator->setFrame({0, 0, sideOf(style), sideOf(style)});
    // Starts hidden, to match `hidesWhenStopped_` defaulting to true.
    indicator->setHidden(true);
    return indicator;
}

ActivityIndicator::~ActivityIndicator() {
    // Invalidates the link so it stops calling back once the view is gone.
    if (link_) {
        link_->invalidate();
    }
}

void ActivityIndicator::setStyle(ActivityIndicatorStyle style) {
    if (style != style_) {
        style_ = style;
        setNeedsDisplay();
        invalidateIntrinsicContentSize();
    }
}

void ActivityIndicator::setColor(std::optional<gfx::Color> color) {
    if (color != color_) {
        color_ = color;
        setNeedsDisplay();
    }
}

void ActivityIndicator::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // While animating, the view stays visible; the new setting only takes effect at the next stop.
    if (!animating_) {
        setHidden(hides);
    }
}

void ActivityIndicator::startAnimating() {
    if (animating_) {
        return;
    }
    animating_ = true;
    // The start time is recorded so `tick` measures elapsed time from here, not frame by frame.
    startTime_ = foundation::Clock::current().now();
    setHidden(false);
    updateDisplayLink();
}

void ActivityIndicator::stopAnimating() {
    if (!animating_) {
        return;
    }
    animating_ = false;
    updateDisplayLink();
    if (hidesWhenStopped_) {
        setHidden(true);
    }
}

void ActivityIndicator::updateDisplayLink() {
    // A view with no window gets no link even while animating; the link is created later, when the
    // view moves into a window.
    const bool wanted = animating_ && window() != nullptr;
    if (wanted && !link_) {
        // The closure holds only a weak pointer, so the link does not keep the view alive; a frame
        // that arrives after the view is gone does nothing.
        link_ = dispatch::DisplayLink::create(
            [weak = std::weak_ptr(std::static_pointer_cast<ActivityIndicator>(shared_from_this()))](
                double timestamp) {
                if (auto self = weak.lock()) {
                    self->tick(timestamp);
                }
            });
        link_->add();
    } else if (!wanted && link_) {
        link_->invalidate();
        link_.reset();
    }
}

void ActivityIndicator::tick(double timestamp) {
    // One turn a second, counted from the start so that missed frames do not slow it down.
    const int step = static_cast<int>(std::floor((timestamp - startTime_) * spokes)) % spokes;
    if (step != step_) {
        step_ = step;
        setNeedsDisplay();
    }
}

std::optional<gfx::Size> ActivityIndicator::intrinsicContentSize() const {
    return gfx::Size{sideOf(style_), sideOf(style_)};
}

// Ignores the proposed size; the spinner is always its style's square.
gfx::Size ActivityIndicator::sizeThatFits(gfx::Size /*size*/) const {
    return {sideOf(style_), sideOf(style_)};
}

void ActivityIndicator::draw(gfx::Canvas& canvas, const gfx::Rect& /*rect*/) {
    const bool large = style_ == ActivityIndicatorStyle::large;
    // A colour of none draws grey; the two styles pass different spoke dimensions.
    ControlStyle::drawActivityIndicator(canvas, bounds(), color_.value_or(gfx::Color::gray()), step_, spokes,
                                        large ? 11.0 : 6.0, large ? 4.0 : 2.5);
}

} // namespace ui
