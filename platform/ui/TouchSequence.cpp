/*
 * Routes one finger's snapshots first through the recognizers that watch it and then to its hit
 * view. The hit view gets them live, held back or not at all. `deliver` fixes that mode on
 * `began`, hands the snapshot to every recognizer and only then to the view. Held-back snapshots
 * wait in `heldBack_` until no delaying recognizer is still possible, the finger lifts, or
 * `recognizerDidFail` releases them. Recognizers call back through `mayRecognize`, `didRecognize`
 * and `recognizerDidFail`. A recognition fails its incompatible competitors and may cancel the
 * view's side, which sends the view a made-up cancelled touch only if it had seen a began.
 */
#include "ui/TouchSequence.h"

#include <algorithm>

#include "ui/GestureRecognizer.h"
#include "ui/Responder.h"
#include "ui/View.h"

namespace ui::detail {

std::shared_ptr<TouchSequence>
TouchSequence::create(Touch touch, std::shared_ptr<View> hitView,
                      std::vector<std::shared_ptr<GestureRecognizer>> recognizers) {
    return std::make_shared<TouchSequence>(Passkey<TouchSequence>{}, std::move(touch), std::move(hitView),
                                           std::move(recognizers));
}

TouchSequence::TouchSequence(Passkey<TouchSequence>, Touch touch, std::shared_ptr<View> hitView,
                             std::vector<std::shared_ptr<GestureRecognizer>> recognizers)
    : touch_(std::move(touch)), start_(touch_.locationInWindow()), hitView_(std::move(hitView)),
      recognizers_(std::move(recognizers)) {}

void TouchSequence::deliver(const Touch& touch, const TouchEvent& event) {
    // Keep this sequence alive even if a handler makes the dispatcher drop it.
    const auto self = shared_from_this();
    touch_ = touch;
    if (touch.phase() == TouchPhase::began) {
        // Decided once per finger, on its began: if any watching recognizer delays began, every
        // later snapshot queues too until released.
        delivery_ = std::ranges::any_of(recognizers_, [](const auto& r) { return r->delaysTouchesBegan(); })
                        ? ViewDelivery::delayed
                        : ViewDelivery::live;
    }
    // Recognizers go first, so a recognition or failure caused by this snapshot can cancel or
    // release the view's delivery before this same snapshot reaches the view.
    deliverToRecognizers(touch, event);
    deliverToView(touch, event);
}

void TouchSequence::deliverToRecognizers(const Touch& touch, const TouchEvent& event) {
    // A copy of the list, so the loop stays valid and each recognizer stays alive even if a
    // callback re-enters this sequence.
    const std::vector<std::shared_ptr<GestureRecognizer>> recognizers = recognizers_;
    for (const auto& recognizer : recognizers) {
        if (touch.phase() == TouchPhase::began) {
            recognizer->handleTouchBegan({}, shared_from_this(), touch, event);
        } else {
            recognizer->handleTouch({}, touch, event);
        }
    }
}

void TouchSequence::deliverToView(const Touch& touch, const TouchEvent& event) {
    const bool lifting = touch.phase() == TouchPhase::ended || touch.phase() == TouchPhase::cancelled;
    if (delivery_ == ViewDelivery::delayed) {
        // Queued before the decision, so a flush replays this snapshot in order after the earlier
        // ones; a lift flushes even while a recognizer still delays, so the view gets the whole
        // touch.
        heldBack_.emplace_back(touch, event);
        if (isHeldBack() && !lifting) {
            return;
        }
        flushHeldBack();
        return;
    }
    // In the cancelled mode nothing reaches the view, and a sequence with no hit view drops every
    // snapshot.
    if (delivery_ == ViewDelivery::live && hitView_) {
        // Remembers that the view saw began, so `cancelInView` only cancels a touch the view knows
        // of.
        viewHasBegan_ = viewHasBegan_ || touch.phase() == TouchPhase::began;
        Responder::deliver(hitView_, touch.phase(), {touch}, event);
    }
}

bool TouchSequence::isHeldBack() const {
    return std::ranges::any_of(recognizers_, [](const auto& recognizer) {
        return recognizer->delaysTouchesBegan() && recognizer->state() == GestureState::possible &&
               recognizer->isEnabled();
    });
}

void TouchSequence::flushHeldBack() {
    if (delivery_ != ViewDelivery::delayed) {
        return;
    }
    delivery_ = ViewDelivery::live;
    // Moved out and cleared first, so a snapshot queued during the replay lands in a fresh list.
    auto heldBack = std::move(heldBack_);
    heldBack_.clear();
    for (const auto& [touch, event] : heldBack) {
        // Re-checked at each step: a handler run during the replay may lead to `cancelInView`,
        // which switches the mode and drops the rest.
        if (delivery_ != ViewDelivery::live) {
            return;
        }
        deliverToView(touch, event);
    }
}

bool TouchSequence::mayRecognize(const GestureRecognizer& recognizer) const {
    // True when every recognizer that has already recognized is this one or can run alongside it;
    // an empty list allows any recognizer.
    return std::ranges::none_of(recognized_, [&](const GestureRecognizer* other) {
        return other != &recognizer && !recognizer.canRecognizeSimultaneously(*other);
    });
}

void TouchSequence::didRecognize(const GestureRecognizer& recognizer) {
    const auto self = shared_from_this();
    recognized_.push_back(&recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>> recognizers = recognizers_;
    for (const auto& other : recognizers) {
        // Only competitors still possible are failed; those that already recognized or failed keep
        // their state.
        if (other.get() != &recognizer && other->state() == GestureState::possible &&
            !recognizer.canRecognizeSimultaneously(*other)) {
            other->failByCompetitor({});
        }
    }
    if (recognizer.cancelsTouchesInView()) {
        cancelInView();
    }
}

void TouchSequence::recognizerDidFail() {
    // Releases the queue only once no enabled delaying recognizer is still possible; the
    // keep-alive covers handlers that the replay runs.
    if (delivery_ == ViewDelivery::delayed && !isHeldBack()) {
        const auto self = shared_from_this();
        flushHeldBack();
    }
}

void TouchSequence::cancelInView() {
    const ViewDelivery previous = delivery_;
    delivery_ = ViewDelivery::cancelled;
    heldBack_.clear();
    // A view that never got began (still delayed, or no hit view) is told nothing; the cancel
    // reuses the latest snapshot's time and position.
    if (previous == ViewDelivery::live && viewHasBegan_ && hitView_) {
        const Touch cancelled = touch_.cancelledAt(touch_.timestamp());
        Responder::deliver(hitView_, TouchPhase::cancelled, {cancelled},
                           TouchEvent(cancelled.timestamp(), {cancelled}));
    }
}

} // namespace ui::detail
