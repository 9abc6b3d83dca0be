#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "graphics/Point.h"
#include "graphics/Vector.h"
#include "ui/ActionList.h"
#include "ui/Forward.h"
#include "ui/TargetAction.h"
#include "ui/Touch.h"
#include "ui/TouchEvent.h"

namespace ui {

namespace detail {
class TouchSequence;
}

/// Where a gesture recognizer is. Discrete gestures (tap) go from `possible` to `ended` (recognized) or
/// `failed`; continuous ones (pan) go `possible`, `began`, `changed`..., then `ended` or `cancelled`.
/// Every end state (`ended`, `cancelled`, `failed`) returns to `possible` on the run loop's next turn
/// after the recognizer's last touch lifted.
enum class GestureState { possible, began, changed, ended, cancelled, failed };

/// Watches the touches that start on its view or inside it and turns them into a gesture.
///
/// Ownership: the view owns its recognizers (`View::addGestureRecognizer`); a recognizer holds its view
/// weakly. Actions are closures; `addTarget` ones hold their target weakly and do nothing once it is gone.
///
/// Recognizers see a touch before its hit view does. When one recognizes (enters `began`, or `ended`
/// from `possible`), the other recognizers on the same touches that are still `possible` fail (unless
/// `recognizesSimultaneously` allows both), and, with `cancelsTouchesInView` (the default), the hit
/// view's responder gets `touchesCancelled` and no more of those touches. A recognizer cannot recognize
/// while another one on its touches has (and both may not run together), nor when a control under the
/// touch claims the gesture as its own (a button's tap, a slider thumb's drag). Actions run on every
/// change to `began`, `changed`, `ended` and `cancelled`, after the competitors were failed and the
/// view's touches cancelled. Main thread only.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using ActionId = ActionList<GestureRecognizer>::Id;
    using Action = ActionList<GestureRecognizer>::Action;

    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    GestureState state() const { return state_; }
    /// The view the recognizer is attached to; none when detached or when the view is gone.
    std::shared_ptr<View> view() const { return view_.lock(); }

    /// A disabled recognizer ignores touches. Disabling one that is recognizing cancels it (its actions
    /// run with `cancelled`); one that is only watching fails.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Whether recognizing takes the touches away from the hit view (true by default).
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    /// Whether the hit view gets a touch's began only once this recognizer failed (false by default).
    /// If it recognizes instead, the view never hears of the touch. A touch that lifts while delayed is
    /// delivered, began then ended, after the recognizers saw it lift.
    bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
    void setDelaysTouchesBegan(bool delays) { delaysTouchesBegan_ = delays; }

    /// Asked when the recognizer is about to recognize; false makes it fail instead. None: always true.
    void setShouldBegin(std::function<bool(GestureRecognizer&)> shouldBegin) {
        shouldBegin_ = std::move(shouldBegin);
    }
    /// Asked (of either recognizer) whether this one and `other` may recognize on the same touches at
    /// once. None: never.
    void setRecognizesSimultaneously(std::function<bool(const GestureRecognizer& other)> predicate) {
        simultaneous_ = std::move(predicate);
    }
    /// Whether the two may recognize together, by either one's predicate.
    bool canRecognizeSimultaneously(const GestureRecognizer& other) const;

    /// Adds a closure run on every reported change; it gets the recognizer. Returns a handle for
    /// `removeAction`. The closure is kept as it is: capture targets weakly.
    ActionId addAction(Action action);
    /// Adds `(target.*method)(recognizer)`, holding `target` weakly: once the target is gone the action
    /// does nothing. `Recognizer` is this recognizer's class or a base of it (a mismatch is a
    /// programming error when the action runs).
    ///
    ///     pan->addTarget(controller, &CardController::handlePan);   // void handlePan(PanGestureRecognizer&)
    template <class Target, class Recognizer>
    ActionId addTarget(const std::shared_ptr<Target>& target, void (Target::*method)(Recognizer&)) {
        return addAction(weakTargetAction<GestureRecognizer>(
            target, method, "A gesture action expects another kind of recognizer."));
    }
    /// Removes an action; removing one that is not there does nothing.
    void removeAction(ActionId id);

    /// The centroid of the recognizer's touches in `view`'s space (null: window space); the last
    /// centroid when no touch is down.
    virtual gfx::Point location(const View* view) const;
    /// How many touches the recognizer is following now.
    std::size_t numberOfTouches() const { return touches_.size(); }

    // Plumbing for the view and the event dispatcher.

    /// Attaches to `view` (empty: detaches). Called by the view's recognizer list.
    void didMoveToView(std::weak_ptr<View> view);
    /// Whether a new touch should be offered to this recognizer.
    bool acceptsTouches() const;
    /// A touch the recognizer follows came down; it belongs to `sequence`.
    void handleTouchBegan(Passkey<detail::TouchSequence>,
                          const std::shared_ptr<detail::TouchSequence>& sequence, const Touch& touch,
                          const TouchEvent& event);
    /// A touch the recognizer follows moved, lifted or was cancelled.
    void handleTouch(Passkey<detail::TouchSequence>, const Touch& touch, const TouchEvent& event);
    /// Forced to fail by a competitor's recognition.
    void failByCompetitor(Passkey<detail::TouchSequence>);

protected:
    GestureRecognizer() = default;

    /// The touch handlers subclasses override to drive `setState`; the touches are already in
    /// `touches()`. The bases do nothing.
    virtual void touchesBegan(const TouchSet& /*touches*/, const TouchEvent& /*event*/) {}
    virtual void touchesMoved(const TouchSet& /*touches*/, const TouchEvent& /*event*/) {}
    virtual void touchesEnded(const TouchSet& /*touches*/, const TouchEvent& /*event*/) {}
    virtual void touchesCancelled(const TouchSet& /*touches*/, const TouchEvent& /*event*/) {}
    /// Back to `possible`: forget what the gesture measured. Runs after the state is `possible` again.
    virtual void reset() {}

    /// Moves the state. Allowed: from `possible` to `began`, `ended` or `failed`; from `began` or
    /// `changed` to `changed`, `ended` or `cancelled`; anything else is a programming error. Entering
    /// `began` or `ended` from `possible` first asks whether recognizing is allowed and fails when not.
    void setState(GestureState state);
    /// The touches being followed, latest snapshot each, in the order they came down.
    const TouchSet& touches() const { return touches_; }
    /// Converts a displacement at the current location from window space into `view`'s (null: window).
    gfx::Vector vectorInView(gfx::Vector windowVector, const View* view) const;

private:
    bool mayRecognize();
    void recordTouch(const Touch& touch);
    void forgetTouch(Touch::Id id);
    void sendActions();
    void notifySequencesOfRecognition();
    void notifySequencesOfFailure();
    void scheduleResetIfDone();
    void resetNow();
    static bool isEndState(GestureState state);

    GestureState state_ = GestureState::possible;
    std::weak_ptr<View> view_;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool delaysTouchesBegan_ = false;
    bool resetScheduled_ = false;
    std::function<bool(GestureRecognizer&)> shouldBegin_;
    std::function<bool(const GestureRecognizer&)> simultaneous_;
    ActionList<GestureRecognizer> actions_;
    TouchSet touches_;
    gfx::Point lastLocation_;
    std::vector<std::weak_ptr<detail::TouchSequence>> sequences_;
};

} // namespace ui
