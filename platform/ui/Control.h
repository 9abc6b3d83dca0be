#pragma once

#include <memory>
#include <optional>

#include "ui/ActionList.h"
#include "ui/ControlEvents.h"
#include "ui/ControlState.h"
#include "ui/TargetAction.h"
#include "ui/View.h"

namespace ui {

class GestureRecognizer;

/// A view that tracks a finger and reports what it did as control events to its actions: the base of
/// buttons, sliders, switches and the other controls. It holds state and tracking only; subclasses draw
/// through a style helper.
///
/// Tracking follows one finger from touch down to touch up or cancel:
/// - down: `isHighlighted` turns on, `beginTracking` decides whether `continueTracking` and
///   `endTracking` are called for this finger, then `touchDown` (and `touchDownRepeat` for a second quick
///   tap) is sent;
/// - moves: `continueTracking` (while tracking), then `touchDragEnter`/`touchDragExit` when the finger
///   crosses the edge of the tracking area and `touchDragInside`/`touchDragOutside` otherwise; the
///   highlight follows the finger in and out;
/// - up: `endTracking`, the highlight off, then `touchUpInside` or `touchUpOutside`;
/// - cancelled (a gesture recognizer took the touch): `cancelTracking`, the highlight off, `touchCancel`.
/// The tracking area is `pointInside` or anything within `trackingMargin` points of the bounds. A control
/// that is disabled when the finger comes down sends nothing and keeps the finger (it does not pass it
/// on); disabling it during tracking does not stop the sequence. Actions run synchronously and may
/// destroy the control: it stops sending once it is gone. Main thread only.
class Control : public View {
public:
    using ActionId = ActionList<Control, ControlEvents>::Id;
    using Action = ActionList<Control, ControlEvents>::Action;

    /// How far beyond its bounds, in points, a finger still counts as inside while tracking.
    static constexpr double trackingMargin = 70.0;

    /// A plain control with the given frame (superview space).
    static std::shared_ptr<Control> create(const gfx::Rect& frame = {});

    /// A disabled control ignores new touches and draws dimmed.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// On while a finger is down inside the tracking area; set by tracking, settable by hand.
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    /// Chosen (a toggled button, a segment); never set by tracking in the base.
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    /// Enabled, highlighted and selected as one state (disabled when not enabled).
    ControlState state() const;

    /// Whether `beginTracking` accepted the finger that is down now.
    bool isTracking() const { return tracking_; }
    /// Whether the finger being followed is inside the tracking area now.
    bool isTouchInside() const { return touchInside_; }
    /// Whether a finger at `point` (own space) counts as inside while tracking. Override to shape it.
    virtual bool isInsideForTracking(gfx::Point point) const;

    /// Adds a closure for `events`, run with the control each time one of them is sent, in the order
    /// actions were added. Returns a handle for `removeAction`. The closure is kept as it is: capture
    /// targets weakly.
    ActionId addAction(ControlEvents events, Action action);
    /// Adds `(target.*method)(sender)` for `events`, holding `target` weakly: once the target is gone the
    /// action does nothing. `Sender` is this control's class or a base of it.
    ///
    ///     slider->addTarget(ControlEvent::valueChanged, menu, &ImageMenu::blurChanged);   // void
    ///     blurChanged(Slider&)
    template <class Target, class Sender>
    ActionId addTarget(ControlEvents events, const std::shared_ptr<Target>& target,
                       void (Target::*method)(Sender&)) {
        return addAction(events, weakTargetAction<Control>(
                                     target, method, "A control action expects another kind of control."));
    }
    /// Removes one action; an unknown handle does nothing.
    void removeAction(ActionId id);
    /// Takes `events` out of every action; actions left with no event are removed.
    void removeActions(ControlEvents events);
    /// The union of the events that have actions.
    ControlEvents allControlEvents() const;
    /// Runs the actions of `events` now, event by event (in the order of their bits).
    void sendActions(ControlEvents events);

    /// Whether a gesture recognizer of an enclosing view must leave a touch on this control alone,
    /// because the control handles that gesture itself (a button's tap). The base claims nothing.
    virtual bool claimsGesture(const GestureRecognizer& recognizer) const;

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

protected:
    Control() = default;

    /// The finger came down; true to follow it with `continueTracking` and `endTracking`. The base
    /// returns true.
    virtual bool beginTracking(const Touch& touch, const TouchEvent& event);
    /// The finger moved; false stops the calls for this finger (events still follow it). The base
    /// returns true.
    virtual bool continueTracking(const Touch& touch, const TouchEvent& event);
    /// The finger lifted (`isTouchInside` says where). The base does nothing.
    virtual void endTracking(const Touch& touch, const TouchEvent& event);
    /// The finger was taken away. The base does nothing.
    virtual void cancelTracking(const TouchEvent& event);
    /// Enabled, highlighted or selected changed; the base marks the view for redrawing.
    virtual void stateDidChange();

private:
    const Touch* trackedTouch(const TouchSet& touches) const;
    bool sendAndSurvive(ControlEvents events);
    void stopFollowing();

    bool enabled_ = true;
    bool highlighted_ = false;
    bool selected_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    std::optional<Touch::Id> trackedTouch_;
    ActionList<Control, ControlEvents> actions_;
};

} // namespace ui
