#pragma once

#include <memory>
#include <vector>

#include "ui/Forward.h"
#include "ui/Touch.h"
#include "ui/TouchEvent.h"

namespace ui {
class GestureRecognizer;
}

namespace ui::detail {

/// One finger from the moment it comes down until it lifts, as the event dispatcher delivers it: first
/// to the recognizers that watch it, then to its hit view's responder, unless a recognizer took it
/// away (cancelled) or holds it back (delays its began).
///
/// The dispatcher owns the sequence while the finger is down; it holds the hit view and the
/// recognizers strongly for that time, recognizers point back at it weakly. Main thread only.
class TouchSequence : public std::enable_shared_from_this<TouchSequence> {
public:
    /// A sequence for a finger that came down on `hitView` (none: it hit nothing), watched by
    /// `recognizers` (the hit view's first, then its ancestors', nearest first).
    static std::shared_ptr<TouchSequence> create(Touch touch, std::shared_ptr<View> hitView,
                                                 std::vector<std::shared_ptr<GestureRecognizer>> recognizers);

    /// The latest snapshot of the finger.
    const Touch& touch() const { return touch_; }
    /// Where the finger came down, in window space.
    gfx::Point startLocation() const { return start_; }
    /// Delivers a snapshot: the first (`began`) once, then moves and the end. `event` carries it.
    void deliver(const Touch& touch, const TouchEvent& event);

    /// Whether `recognizer` may recognize now: not while another recognizer of this finger has, unless
    /// the two may run together.
    bool mayRecognize(const GestureRecognizer& recognizer) const;
    /// `recognizer` recognized: fails the competitors still possible and, if it cancels touches in
    /// the view, takes the finger away from the view.
    void didRecognize(const GestureRecognizer& recognizer);
    /// A recognizer failed: a began held back for it may now go to the view.
    void recognizerDidFail();

    TouchSequence(Passkey<TouchSequence>, Touch touch, std::shared_ptr<View> hitView,
                  std::vector<std::shared_ptr<GestureRecognizer>> recognizers);

private:
    enum class ViewDelivery { live, delayed, cancelled };

    void deliverToRecognizers(const Touch& touch, const TouchEvent& event);
    void deliverToView(const Touch& touch, const TouchEvent& event);
    bool isHeldBack() const;
    void flushHeldBack();
    void cancelInView();

    Touch touch_;
    gfx::Point start_;
    std::shared_ptr<View> hitView_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::vector<const GestureRecognizer*> recognized_;
    ViewDelivery delivery_ = ViewDelivery::live;
    bool viewHasBegan_ = false;
    std::vector<std::pair<Touch, TouchEvent>> heldBack_;
};

} // namespace ui::detail
