/*
 * Implements the control's state flags, its action list and the one-finger tracking sequence that
 * turns touches into control events. Each touch handler finds the followed finger by id, updates
 * the inside and highlight flags, calls the overridable tracking hook, then sends events through
 * sendAndSurvive. Hooks and actions may destroy the control, so handlers hold a weak pointer and
 * return once it has expired. Events always go out in the order of eventOrder, one pass per event.
 */
#include "ui/Control.h"

#include <algorithm>
#include <array>

namespace ui {

namespace {

// The events in the order they are sent when several go at once.
constexpr std::array<ControlEvent, 15> eventOrder{
    ControlEvent::touchDown,        ControlEvent::touchDownRepeat,        ControlEvent::touchDragInside,
    ControlEvent::touchDragOutside, ControlEvent::touchDragEnter,         ControlEvent::touchDragExit,
    ControlEvent::touchUpInside,    ControlEvent::touchUpOutside,         ControlEvent::touchCancel,
    ControlEvent::valueChanged,     ControlEvent::primaryActionTriggered, ControlEvent::editingDidBegin,
    ControlEvent::editingChanged,   ControlEvent::editingDidEnd,          ControlEvent::editingDidEndOnExit,
};

} // namespace

std::shared_ptr<Control> Control::create(const gfx::Rect& frame) {
    std::shared_ptr<Control> control(new Control());
    control->setFrame(frame);
    return control;
}

void Control::setEnabled(bool enabled) {
    assignProperty(enabled_, enabled, Invalidation::none, [this] { stateDidChange(); });
}

void Control::setHighlighted(bool highlighted) {
    assignProperty(highlighted_, highlighted, Invalidation::none, [this] { stateDidChange(); });
}

void Control::setSelected(bool selected) {
    assignProperty(selected_, selected, Invalidation::none, [this] { stateDidChange(); });
}

ControlState Control::state() const {
    // Example: enabled, highlighted and selected gives `highlighted | selected`, the exact key
    // Button looks up in its per-state maps.
    ControlState state = ControlState::normal();
    if (highlighted_) {
        state = state | ControlState::highlighted();
    }
    if (!enabled_) {
        state = state | ControlState::disabled();
    }
    if (selected_) {
        state = state | ControlState::selected();
    }
    return state;
}

void Control::stateDidChange() {
    setNeedsDisplay();
}

bool Control::isInsideForTracking(gfx::Point point) const {
    // The point counts as inside if either test passes, so an overridden pointInside that reaches
    // past the margin still counts. Example: 44 × 44 bounds accept points from −70 to 114 on each
    // axis.
    return pointInside(point) || bounds().insetBy(-trackingMargin, -trackingMargin).contains(point);
}

Control::ActionId Control::addAction(ControlEvents events, Action action) {
    return actions_.add(events, std::move(action));
}

void Control::removeAction(ActionId id) {
    actions_.remove(id);
}

void Control::removeActions(ControlEvents events) {
    // Two passes: first strip `events` from every filter, then drop the filters left empty.
    // Example: an action for `touchDown | touchUpInside` keeps only `touchUpInside` after
    // removeActions(touchDown).
    actions_.changeFilters([events](ControlEvents& own) { own = own.removing(events); });
    actions_.removeIf([](ControlEvents own) { return own.isEmpty(); });
}

ControlEvents Control::allControlEvents() const {
    ControlEvents all;
    for (const auto& entry : actions_.entries()) {
        all |= entry.filter;
    }
    return all;
}

void Control::sendActions(ControlEvents events) {
    // The result of sendAndSurvive is discarded here.
    sendAndSurvive(events);
}

bool Control::sendAndSurvive(ControlEvents events) {
    const std::weak_ptr<View> weakSelf = weak_from_this();
    for (ControlEvent event : eventOrder) {
        // One pass per event, so an action added while one event is sent runs for the next.
        const auto selects = [event](ControlEvents own) { return own.contains(event); };
        // When the list's send returns false, the loop stops at once and later events in the set
        // are not sent.
        if (events.contains(event) && !actions_.send(*this, weakSelf, selects)) {
            return false;
        }
    }
    return true;
}

bool Control::claimsGesture(const GestureRecognizer& /*recognizer*/) const {
    return false;
}

bool Control::beginTracking(const Touch& /*touch*/, const TouchEvent& /*event*/) {
    return true;
}

bool Control::continueTracking(const Touch& /*touch*/, const TouchEvent& /*event*/) {
    return true;
}

void Control::endTracking(const Touch& /*touch*/, const TouchEvent& /*event*/) {}

void Control::cancelTracking(const TouchEvent& /*event*/) {}

const Touch* Control::trackedTouch(const TouchSet& touches) const {
    // Returns null when no finger is followed or the followed finger is not in this set, so
    // touches of other fingers are ignored.
    if (!trackedTouch_) {
        return nullptr;
    }
    auto found =
        std::ranges::find_if(touches, [&](const Touch& touch) { return touch.id() == *trackedTouch_; });
    return found == touches.end() ? nullptr : &*found;
}

void Control::stopFollowing() {
    trackedTouch_.reset();
    tracking_ = false;
}

void Control::touchesBegan(const TouchSet& touches, const TouchEvent& event) {
    // Only the first touch of the set is followed. A new finger is ignored while another is being
    // followed, and a disabled control ignores it too.
    if (!enabled_ || trackedTouch_ || touches.empty()) {
        return;
    }
    const Touch& touch = touches.front();
    trackedTouch_ = touch.id();
    touchInside_ = true;
    // The highlight is set before beginTracking, so the hook already sees the highlighted state.
    setHighlighted(true);
    tracking_ = beginTracking(touch, event);
    ControlEvents events = ControlEvent::touchDown;
    // touchDown and touchDownRepeat go out in one call, touchDown first.
    if (touch.tapCount() > 1) {
        events |= ControlEvent::touchDownRepeat;
    }
    sendAndSurvive(events);
}

void Control::touchesMoved(const TouchSet& touches, const TouchEvent& event) {
    const Touch* touch = trackedTouch(touches);
    if (!touch) {
        return;
    }
    const std::weak_ptr<View> weakSelf = weak_from_this();
    if (tracking_) {
        // Once continueTracking returns false, tracking stays off for the rest of this finger, but
        // drag events keep coming.
        tracking_ = continueTracking(*touch, event);
        if (weakSelf.expired()) {
            return;
        }
    }
    const bool inside = isInsideForTracking(touch->location(this));
    ControlEvents events;
    // Enter and exit are sent only when the inside flag changes. Otherwise inside or outside drags
    // are sent.
    if (inside != touchInside_) {
        events = inside ? ControlEvent::touchDragEnter : ControlEvent::touchDragExit;
    } else {
        events = inside ? ControlEvent::touchDragInside : ControlEvent::touchDragOutside;
    }
    touchInside_ = inside;
    setHighlighted(inside);
    sendAndSurvive(events);
}

void Control::touchesEnded(const TouchSet& touches, const TouchEvent& event) {
    const Touch* touch = trackedTouch(touches);
    if (!touch) {
        return;
    }
    const std::weak_ptr<View> weakSelf = weak_from_this();
    // Updated before endTracking so the hook can read isTouchInside.
    touchInside_ = isInsideForTracking(touch->location(this));
    const bool wasTracking = tracking_;
    const Touch lifted = *touch;
    // Following stops before endTracking runs, so the hook and the later actions already see
    // isTracking as false.
    stopFollowing();
    if (wasTracking) {
        endTracking(lifted, event);
        if (weakSelf.expired()) {
            return;
        }
    }
    setHighlighted(false);
    sendAndSurvive(touchInside_ ? ControlEvent::touchUpInside : ControlEvent::touchUpOutside);
}

void Control::touchesCancelled(const TouchSet& touches, const TouchEvent& event) {
    if (!trackedTouch(touches)) {
        return;
    }
    const std::weak_ptr<View> weakSelf = weak_from_this();
    const bool wasTracking = tracking_;
    stopFollowing();
    if (wasTracking) {
        cancelTracking(event);
        if (weakSelf.expired()) {
            return;
        }
    }
    setHighlighted(false);
    // touchCancel is sent whether or not the finger was inside.
    sendAndSurvive(ControlEvent::touchCancel);
}

} // namespace ui
