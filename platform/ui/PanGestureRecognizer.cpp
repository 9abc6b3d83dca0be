/*
 * Tracks the first finger of a touch sequence in window points: start_ is where it came down (or
 * the reference setTranslation moved) and current_ is its latest sample, which also feeds the
 * velocity tracker. translation and velocity are these window vectors converted into the caller's
 * view by vectorInView. The state goes from possible to began once the finger is minimumDistance
 * away, then changed on every move, and ends, cancels or fails when the finger leaves. reset
 * clears the points and samples.
 */
#include "ui/PanGestureRecognizer.h"

#include <cmath>

#include "ui/View.h"

namespace ui {

std::shared_ptr<PanGestureRecognizer> PanGestureRecognizer::create() {
    return std::shared_ptr<PanGestureRecognizer>(new PanGestureRecognizer());
}

gfx::Vector PanGestureRecognizer::translation(const View* view) const {
    return vectorInView({current_.x - start_.x, current_.y - start_.y}, view);
}

void PanGestureRecognizer::setTranslation(gfx::Vector translation, const View* view) {
    // Find the window displacement that reads as `translation` in the view, and move the reference.
    gfx::Vector window = translation;
    if (view) {
        const gfx::Point here = view->convertFrom(current_, nullptr);
        // The view point a translation's length back from here, taken into window space; with no
        // view the window displacement is the translation itself.
        const gfx::Point back = view->convertTo({here.x - translation.dx, here.y - translation.dy}, nullptr);
        window = {current_.x - back.x, current_.y - back.y};
    }
    // With no view and a translation of (5, 0), start_ becomes 5 points left of current_, so
    // translation reads (5, 0); a zero translation puts start_ at current_.
    start_ = {current_.x - window.dx, current_.y - window.dy};
}

gfx::Vector PanGestureRecognizer::velocity(const View* view) const {
    return vectorInView(tracker_.velocity(), view);
}

void PanGestureRecognizer::addSample(const Touch& touch) {
    current_ = touch.locationInWindow();
    tracker_.addSample(touch.timestamp(), current_);
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const TouchEvent& /*event*/) {
    // Further fingers neither restart the pan nor move start_.
    if (numberOfTouches() > 1) {
        return; // the first finger drives the pan
    }
    start_ = touches.front().locationInWindow();
    tracker_.reset();
    addSample(touches.front());
}

void PanGestureRecognizer::touchesMoved(const TouchSet& touches, const TouchEvent& /*event*/) {
    // Only moves of the first tracked touch count.
    if (touches.front().id() != this->touches().front().id()) {
        return;
    }
    addSample(touches.front());
    if (state() == GestureState::possible) {
        // A move of (6, 8) is 10 points long, which reaches minimumDistance and begins the pan.
        if (std::hypot(current_.x - start_.x, current_.y - start_.y) >= minimumDistance) {
            setState(GestureState::began);
        }
    } else {
        setState(GestureState::changed);
    }
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, const TouchEvent& /*event*/) {
    if (touches.front().id() != this->touches().front().id()) {
        return;
    }
    addSample(touches.front());
    // A finger that lifts before the pan began makes it fail.
    setState(state() == GestureState::possible ? GestureState::failed : GestureState::ended);
}

void PanGestureRecognizer::touchesCancelled(const TouchSet& touches, const TouchEvent& /*event*/) {
    if (touches.front().id() != this->touches().front().id()) {
        return;
    }
    // A cancel adds no sample.
    setState(state() == GestureState::possible ? GestureState::failed : GestureState::cancelled);
}

void PanGestureRecognizer::reset() {
    start_ = current_ = {};
    tracker_.reset();
}

} // namespace ui
