/*
 * Runs a gesture recognizer's state machine and follows its fingers. Touch sequences call the
 * passkey-gated handlers; the recognizer keeps each finger's latest snapshot in `touches_`, passes
 * events to its `touches…` hooks while enabled and not in an end state, and forgets a finger once
 * it ends or is cancelled. `setState` checks the transition, may turn a recognition into failure
 * through `mayRecognize`, tells the sequences, and sends actions. Once an end state is reached and
 * no finger is left, a reset to `possible` is queued on the main queue.
 */
#include "ui/GestureRecognizer.h"

#include <algorithm>

#include "dispatch/Queue.h"
#include "ui/Control.h"
#include "ui/TouchSequence.h"
#include "ui/View.h"

namespace ui {

GestureRecognizer::~GestureRecognizer() = default;

bool GestureRecognizer::isEndState(GestureState state) {
    return state == GestureState::ended || state == GestureState::cancelled || state == GestureState::failed;
}

// Disabling cancels a running gesture and fails a possible one that has fingers; a possible one
// without fingers stays as it is. Enabling only sets the flag.
void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (enabled) {
        return;
    }
    if (state_ == GestureState::began || state_ == GestureState::changed) {
        setState(GestureState::cancelled);
    } else if (state_ == GestureState::possible && !touches_.empty()) {
        setState(GestureState::failed);
    }
}

bool GestureRecognizer::canRecognizeSimultaneously(const GestureRecognizer& other) const {
    // Either side's predicate agreeing is enough; a missing predicate counts as no.
    return (simultaneous_ && simultaneous_(other)) || (other.simultaneous_ && other.simultaneous_(*this));
}

GestureRecognizer::ActionId GestureRecognizer::addAction(Action action) {
    return actions_.add({}, std::move(action));
}

void GestureRecognizer::removeAction(ActionId id) {
    actions_.remove(id);
}

// The centroid of the fingers in window points: fingers at (0,0) and (100,50) give (50,25). With
// no fingers, it is the centroid from the last `recordTouch`, which still includes the finger that
// lifted.
gfx::Point GestureRecognizer::location(const View* view) const {
    gfx::Point centroid = lastLocation_;
    if (!touches_.empty()) {
        centroid = {};
        for (const Touch& touch : touches_) {
            centroid.x += touch.locationInWindow().x;
            centroid.y += touch.locationInWindow().y;
        }
        centroid.x /= static_cast<double>(touches_.size());
        centroid.y /= static_cast<double>(touches_.size());
    }
    return view ? view->convertFrom(centroid, nullptr) : centroid;
}

// Maps two points instead of the vector, so any transform between window and view is taken at the
// gesture's current location.
gfx::Vector GestureRecognizer::vectorInView(gfx::Vector windowVector, const View* view) const {
    if (!view) {
        return windowVector;
    }
    const gfx::Point from = location(nullptr);
    const gfx::Point a = view->convertFrom(from, nullptr);
    const gfx::Point b = view->convertFrom({from.x + windowVector.dx, from.y + windowVector.dy}, nullptr);
    return {b.x - a.x, b.y - a.y};
}

// A running gesture is cancelled before `view_` changes, so its actions still see the old view.
void GestureRecognizer::didMoveToView(std::weak_ptr<View> view) {
    if (state_ == GestureState::began || state_ == GestureState::changed) {
        setState(GestureState::cancelled);
    }
    view_ = std::move(view);
}

bool GestureRecognizer::acceptsTouches() const {
    return enabled_ && !isEndState(state_) && !view_.expired();
}

// Replaces the snapshot of a known finger, or adds a new one.
void GestureRecognizer::recordTouch(const Touch& touch) {
    auto found = std::ranges::find_if(touches_, [&](const Touch& t) { return t.id() == touch.id(); });
    if (found == touches_.end()) {
        touches_.push_back(touch);
    } else {
        *found = touch;
    }
    lastLocation_ = location(nullptr);
}

void GestureRecognizer::forgetTouch(Touch::Id id) {
    std::erase_if(touches_, [id](const Touch& touch) { return touch.id() == id; });
    // Also drops sequences that no longer exist.
    std::erase_if(sequences_, [id](const std::weak_ptr<detail::TouchSequence>& weak) {
        auto sequence = weak.lock();
        return !sequence || sequence->touch().id() == id;
    });
}

void GestureRecognizer::handleTouchBegan(Passkey<detail::TouchSequence>,
                                         const std::shared_ptr<detail::TouchSequence>& sequence,
                                         const Touch& touch, const TouchEvent& event) {
    // Keeps this object alive until return, even if a hook drops its last other owner.
    const auto self = shared_from_this();
    // Recorded even while inactive, so later phases of the finger pass the guard in `handleTouch`,
    // and a queued reset waits until the finger lifts.
    sequences_.push_back(sequence);
    recordTouch(touch);
    if (enabled_ && !isEndState(state_)) {
        touchesBegan({touch}, event);
    }
}

void GestureRecognizer::handleTouch(Passkey<detail::TouchSequence>, const Touch& touch,
                                    const TouchEvent& event) {
    // A finger this recognizer never saw begin is ignored.
    if (std::ranges::none_of(touches_, [&](const Touch& t) { return t.id() == touch.id(); })) {
        return;
    }
    const auto self = shared_from_this();
    recordTouch(touch);
    const bool active = enabled_ && !isEndState(state_);
    switch (touch.phase()) {
    case TouchPhase::moved:
    case TouchPhase::stationary:
        if (active) {
            touchesMoved({touch}, event);
        }
        return;
    case TouchPhase::ended:
        if (active) {
            touchesEnded({touch}, event);
        }
        break;
    case TouchPhase::cancelled:
        if (active) {
            touchesCancelled({touch}, event);
        }
        break;
    case TouchPhase::began:
        return;
    }
    // Only ended or cancelled fingers reach here; moved, stationary and began returned above.
    forgetTouch(touch.id());
    if (touches_.empty()) {
        // A gesture whose last finger lifted without an end of its own does not linger.
        if (state_ == GestureState::possible) {
            setState(GestureState::failed);
        } else if (state_ == GestureState::began || state_ == GestureState::changed) {
            setState(GestureState::cancelled);
        }
    }
    scheduleResetIfDone();
}

void GestureRecognizer::failByCompetitor(Passkey<detail::TouchSequence>) {
    if (state_ == GestureState::possible) {
        setState(GestureState::failed);
    }
}

void GestureRecognizer::setState(GestureState state) {
    const bool fromPossible = state_ == GestureState::possible;
    const bool fromRunning = state_ == GestureState::began || state_ == GestureState::changed;
    // Allowed moves: possible to began, ended or failed; began or changed to changed, ended or
    // cancelled. Any other move, including any move out of an end state, is fatal.
    const bool allowed = (fromPossible && (state == GestureState::began || state == GestureState::ended ||
                                           state == GestureState::failed)) ||
                         (fromRunning && (state == GestureState::changed || state == GestureState::ended ||
                                          state == GestureState::cancelled));
    if (!allowed) {
        foundation::fatalError(
            "A gesture recognizer was moved to a state it cannot reach from its current one.");
    }
    const auto self = shared_from_this();
    // Leaving `possible` for began or ended is a recognition that `mayRecognize` can still veto;
    // failed is itself allowed from possible.
    const bool recognizing = fromPossible && state != GestureState::failed;
    if (recognizing && !mayRecognize()) {
        state = GestureState::failed;
    }
    state_ = state;
    // Failure only tells the sequences; recognition tells them before the actions run.
    if (state == GestureState::failed) {
        notifySequencesOfFailure();
    } else {
        if (recognizing) {
            notifySequencesOfRecognition();
        }
        sendActions();
    }
    scheduleResetIfDone();
}

// Three vetoes: the `shouldBegin_` predicate, any live sequence, and any control from a finger's
// hit view up to, but not including, this recognizer's view that claims the gesture.
bool GestureRecognizer::mayRecognize() {
    if (shouldBegin_ && !shouldBegin_(*this)) {
        return false;
    }
    for (const auto& weak : sequences_) {
        if (auto sequence = weak.lock(); sequence && !sequence->mayRecognize(*this)) {
            return false;
        }
    }
    const std::shared_ptr<View> own = view();
    for (const Touch& touch : touches_) {
        for (auto current = touch.view(); current && current != own; current = current->superview()) {
            if (auto* control = dynamic_cast<Control*>(current.get());
                control && control->claimsGesture(*this)) {
                return false;
            }
        }
    }
    return true;
}

void GestureRecognizer::notifySequencesOfRecognition() {
    // Loops over a copy so that changes to `sequences_` during a callback cannot break the loop.
    const auto sequences = sequences_;
    for (const auto& weak : sequences) {
        if (auto sequence = weak.lock()) {
            sequence->didRecognize(*this);
        }
    }
}

void GestureRecognizer::notifySequencesOfFailure() {
    const auto sequences = sequences_;
    for (const auto& weak : sequences) {
        if (auto sequence = weak.lock()) {
            sequence->recognizerDidFail();
        }
    }
}

void GestureRecognizer::sendActions() {
    // The filter accepts everything, so every action is sent.
    actions_.send(*this, weak_from_this(), [](std::monostate) { return true; });
}

void GestureRecognizer::scheduleResetIfDone() {
    // The flag keeps at most one reset queued at a time.
    if (!isEndState(state_) || !touches_.empty() || resetScheduled_) {
        return;
    }
    resetScheduled_ = true;
    // Held weakly: a recognizer destroyed before the block runs is simply not reset.
    dispatch::main().async([weak = weak_from_this()] {
        if (auto recognizer = weak.lock()) {
            recognizer->resetNow();
        }
    });
}

void GestureRecognizer::resetNow() {
    resetScheduled_ = false;
    // Checked again because the block runs later.
    if (!isEndState(state_)) {
        return;
    }
    if (!touches_.empty()) {
        return; // still following a finger; the reset comes after it lifts
    }
    // Back to possible, with the sequences dropped, before the `reset` hook runs.
    state_ = GestureState::possible;
    sequences_.clear();
    reset();
}

} // namespace ui
