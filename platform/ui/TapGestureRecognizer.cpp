/*
 * Tracks one finger from touch-down. It records the start point in window coordinates and fails
 * the gesture on a second finger, on a cancel, or on a move beyond `allowableMovement`. On lift it
 * ends the gesture only if nothing failed it first.
 */
#include "ui/TapGestureRecognizer.h"

#include <cmath>

namespace ui {

std::shared_ptr<TapGestureRecognizer> TapGestureRecognizer::create() {
    return std::shared_ptr<TapGestureRecognizer>(new TapGestureRecognizer());
}

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const TouchEvent& /*event*/) {
    // A second finger fails the tap before a start point is recorded.
    if (numberOfTouches() > 1) {
        setState(GestureState::failed);
        return;
    }
    start_ = touches.front().locationInWindow();
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const TouchEvent& /*event*/) {
    const gfx::Point now = touches.front().locationInWindow();
    // Distance is straight-line from the start; a finger at (6, 8) from start is exactly 10 and
    // still passes.
    if (std::hypot(now.x - start_.x, now.y - start_.y) > allowableMovement) {
        setState(GestureState::failed);
    }
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const TouchEvent& event) {
    // Reusing the move check catches a finger that jumped away between the last move and the lift.
    touchesMoved(touches, event);
    if (state() == GestureState::possible) {
        setState(GestureState::ended);
    }
}

void TapGestureRecognizer::touchesCancelled(const TouchSet& /*touches*/, const TouchEvent& /*event*/) {
    setState(GestureState::failed);
}

void TapGestureRecognizer::reset() {
    // Clears only the start point; the state is left to the base recognizer.
    start_ = {};
}

} // namespace ui
