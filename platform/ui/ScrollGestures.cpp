/*
 * Provides two recognizers for scroll views. The pan recognizer reports when the first finger
 * lands and when the last one lifts. The touch-delay recognizer holds touches for `delay`, then
 * fails so the held touches reach the content. A generation counter, bumped on reset, makes timers
 * from an earlier gesture do nothing.
 */
#include "ui/ScrollGestures.h"

#include "dispatch/Queue.h"

namespace ui::detail {

std::shared_ptr<ScrollPanGestureRecognizer> ScrollPanGestureRecognizer::create() {
    return std::shared_ptr<ScrollPanGestureRecognizer>(new ScrollPanGestureRecognizer());
}

void ScrollPanGestureRecognizer::touchesBegan(const TouchSet& touches, const TouchEvent& event) {
    PanGestureRecognizer::touchesBegan(touches, event);
    // The base has already counted the new touch, so a count of one means the first finger.
    if (numberOfTouches() == 1 && onFingerDown) {
        onFingerDown();
    }
}

void ScrollPanGestureRecognizer::touchesEnded(const TouchSet& touches, const TouchEvent& event) {
    PanGestureRecognizer::touchesEnded(touches, event);
    fingerLifted();
}

void ScrollPanGestureRecognizer::touchesCancelled(const TouchSet& touches, const TouchEvent& event) {
    PanGestureRecognizer::touchesCancelled(touches, event);
    fingerLifted();
}

// The base still counts the lifting finger; one left means it was the last.
void ScrollPanGestureRecognizer::fingerLifted() {
    if (numberOfTouches() <= 1 && onFingersGone) {
        onFingersGone();
    }
}

std::shared_ptr<ContentTouchDelayRecognizer> ContentTouchDelayRecognizer::create() {
    auto recognizer = std::shared_ptr<ContentTouchDelayRecognizer>(new ContentTouchDelayRecognizer());
    // It never recognizes; it only fails, and failing is what releases the held touches.
    recognizer->setDelaysTouchesBegan(true);
    recognizer->setCancelsTouchesInView(false);
    return recognizer;
}

void ContentTouchDelayRecognizer::touchesBegan(const TouchSet& /*touches*/, const TouchEvent& /*event*/) {
    // Only the first finger starts the timer; extra fingers do not restart it.
    if (numberOfTouches() > 1) {
        return;
    }
    // The timer holds only a weak pointer plus the current generation, so it neither keeps the
    // recognizer alive nor acts after a reset.
    dispatch::main().asyncAfter(delay, [weak = std::weak_ptr(std::static_pointer_cast<ContentTouchDelayRecognizer>(
                                            shared_from_this())),
                                        generation = generation_] {
        const auto self = weak.lock();
        if (self && self->generation_ == generation) {
            self->give();
        }
    });
}

// Lifting before the delay ends releases the held touches at once.
void ContentTouchDelayRecognizer::touchesEnded(const TouchSet& /*touches*/, const TouchEvent& /*event*/) { give(); }

void ContentTouchDelayRecognizer::touchesCancelled(const TouchSet& /*touches*/, const TouchEvent& /*event*/) { give(); }

void ContentTouchDelayRecognizer::reset() { ++generation_; }

// Failing is how a recognizer lets held touches through.
void ContentTouchDelayRecognizer::give() {
    // This acts only while undecided and while touches remain to release; otherwise the call does
    // nothing.
    if (state() == GestureState::possible && numberOfTouches() > 0) {
        setState(GestureState::failed);
    }
}

} // namespace ui::detail
