/*
 * Turns mouse events and direct calls into followed fingers. The mouse maps onto one finger id
 * kept in `mouseTouch_` and goes through `beginTouch`, `moveTouch` and `endTouch`. `beginTouch`
 * hit-tests and collects the recognizers, then keeps a `TouchSequence` in `sequences_`; each later
 * phase is delivered through that sequence with an event listing every finger down. `endTouch` and
 * `cancelTouch` call `finish` before `deliver`, so the lifted finger is already out of
 * `sequences_` when handlers run, and `finish` records the tap that the next `beginTouch` may
 * count as a repeat.
 */
#include "ui/EventDispatcher.h"

#include <algorithm>
#include <cmath>

#include "ui/GestureRecognizer.h"
#include "ui/TouchEvent.h"
#include "ui/TouchSequence.h"
#include "ui/Window.h"

namespace ui {

namespace {

// Pre-incremented, so the first id is 1.
Touch::Id nextTouchId() {
    // Unique across dispatchers, so a recognizer watching two windows never confuses fingers.
    static Touch::Id next = 0;
    return ++next;
}

// Walks from the hit view up through each superview, so recognizers come nearest first. Those
// whose `acceptsTouches` is false (disabled, in an end state, or without a view) are left out, and
// a null hit gives an empty list.
std::vector<std::shared_ptr<GestureRecognizer>> recognizersFor(const std::shared_ptr<View>& hitView) {
    std::vector<std::shared_ptr<GestureRecognizer>> result;
    for (auto view = hitView; view; view = view->superview()) {
        for (const auto& recognizer : view->gestureRecognizers()) {
            if (recognizer->acceptsTouches()) {
                result.push_back(recognizer);
            }
        }
    }
    return result;
}

} // namespace

EventDispatcher::EventDispatcher(std::weak_ptr<Window> window) : window_(std::move(window)) {}

EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::mouseDown(gfx::Point location, double timestamp) {
    // The mouse is one finger: a second button-down while it is down starts nothing.
    if (mouseTouch_) {
        return;
    }
    mouseTouch_ = beginTouch(location, timestamp);
}

void EventDispatcher::mouseMoved(gfx::Point location, double timestamp) {
    if (mouseTouch_) {
        moveTouch(*mouseTouch_, location, timestamp);
    }
}

void EventDispatcher::mouseUp(gfx::Point location, double timestamp) {
    if (auto id = mouseTouch_) {
        mouseTouch_.reset();
        endTouch(*id, location, timestamp);
    }
}

// Only a recorded tap can raise the count. Example: a tap with count 1 at (100,100), t = 1.0, then
// a finger down at (120,110), t = 1.2: 0.2 ≤ 0.35 and the distance ≈ 22.4 ≤ 45, so the count is 2.
int EventDispatcher::tapCountFor(gfx::Point location, double timestamp) {
    if (lastTap_ && timestamp - lastTap_->timestamp <= multipleTapInterval &&
        std::hypot(location.x - lastTap_->location.x, location.y - lastTap_->location.y) <= tapSlop) {
        return lastTap_->count + 1;
    }
    return 1;
}

Touch::Id EventDispatcher::beginTouch(gfx::Point location, double timestamp) {
    const Touch::Id id = nextTouchId();
    const std::shared_ptr<Window> window = window_.lock();
    std::shared_ptr<View> hit;
    if (window) {
        // Layout first, so the hit test sees current frames. With no window or no hit, `hit` stays
        // null, but the sequence is still kept so later calls with this id find it.
        window->layoutIfNeeded();
        hit = window->hitTest(location);
    }
    const Touch touch = Touch::began(id, location, timestamp, hit, window, tapCountFor(location, timestamp));
    auto sequence = detail::TouchSequence::create(touch, hit, recognizersFor(hit));
    // Stored before delivery, so the began event's touch set includes this finger and handlers
    // calling `touch(id)` see it.
    sequences_.push_back(sequence);
    deliver(sequence, touch);
    return id;
}

void EventDispatcher::moveTouch(Touch::Id id, gfx::Point location, double timestamp) {
    if (auto found = sequence(id)) {
        deliver(found, found->touch().movedTo(location, timestamp));
    }
}

void EventDispatcher::endTouch(Touch::Id id, gfx::Point location, double timestamp) {
    if (auto found = sequence(id)) {
        const Touch lifted = found->touch().endedAt(location, timestamp);
        // `found` keeps the sequence alive for the delivery even though `finish` has just removed
        // it from `sequences_`.
        finish(id, lifted, found->startLocation());
        deliver(found, lifted);
    }
}

void EventDispatcher::cancelTouch(Touch::Id id, double timestamp) {
    if (auto found = sequence(id)) {
        const Touch cancelled = found->touch().cancelledAt(timestamp);
        finish(id, cancelled, found->startLocation());
        deliver(found, cancelled);
    }
}

void EventDispatcher::cancelAllTouches(double timestamp) {
    // Ids are gathered first because `cancelTouch` erases from `sequences_`, which would break a
    // loop over it.
    std::vector<Touch::Id> ids;
    for (const auto& sequence : sequences_) {
        ids.push_back(sequence->touch().id());
    }
    for (Touch::Id id : ids) {
        cancelTouch(id, timestamp);
    }
}

void EventDispatcher::finish(Touch::Id id, const Touch& lifted, gfx::Point start) {
    if (mouseTouch_ == id) {
        mouseTouch_.reset();
    }
    std::erase_if(sequences_, [id](const auto& sequence) { return sequence->touch().id() == id; });
    // Only a finger that lifted about where it came down was a tap; a drag starts the count afresh.
    const gfx::Point end = lifted.locationInWindow();
    // Cleared on every finish, so a cancel or a drag breaks a run of taps. Example: down at (0,0)
    // and lifted at (6,8) is 10 points away, still a tap; lifted at (9,9) is ≈ 12.7, not a tap.
    lastTap_.reset();
    if (lifted.phase() == TouchPhase::ended && std::hypot(end.x - start.x, end.y - start.y) <= tapMovement) {
        lastTap_ = LastTap{lifted.locationInWindow(), lifted.timestamp(), lifted.tapCount()};
    }
}

void EventDispatcher::deliver(const std::shared_ptr<detail::TouchSequence>& sequence, const Touch& touch) {
    TouchSet all;
    for (const auto& other : sequences_) {
        // The finger being delivered appears as the new `touch`, not as its sequence's earlier
        // snapshot; the others appear with their latest snapshots.
        all.push_back(other->touch().id() == touch.id() ? touch : other->touch());
    }
    if (std::ranges::none_of(all, [&](const Touch& t) { return t.id() == touch.id(); })) {
        all.push_back(touch); // a finger that just lifted is still part of its own event
    }
    sequence->deliver(touch, TouchEvent(touch.timestamp(), std::move(all)));
}

std::optional<Touch> EventDispatcher::touch(Touch::Id id) const {
    if (auto found = sequence(id)) {
        return found->touch();
    }
    return std::nullopt;
}

std::shared_ptr<detail::TouchSequence> EventDispatcher::sequence(Touch::Id id) const {
    auto found = std::ranges::find_if(sequences_, [id](const auto& s) { return s->touch().id() == id; });
    // Null for an id that is not down, which each id-taking method treats as doing nothing.
    return found == sequences_.end() ? nullptr : *found;
}

} // namespace ui
