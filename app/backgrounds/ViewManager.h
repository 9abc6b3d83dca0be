#pragma once

#include <memory>
#include <variant>

#include "graphics/Point.h"
#include "graphics/Vector.h"

namespace ui {
class AttachmentBehavior;
class DynamicAnimator;
class PanGestureRecognizer;
class PushBehavior;
class SnapBehavior;
class TapGestureRecognizer;
class View;
} // namespace ui

namespace vayuna {

class KestSwipeableView;

/// Drives one card of a card stack: its pan and tap recognizers and the physics that move it.
///
/// The card is never pushed itself: it hangs at the point where it was grabbed on a hidden 1000 x 1000
/// anchor, which a damped zero-length attachment holds to the finger; a throw drops that attachment and
/// gives the anchor one push. Every assignment of `state` runs the transition from the old state.
/// Ending the manager takes its behaviours out of the animator, its recognizers off the card (the tap
/// one too, so that a card managed again never reaches an ended manager) and the card and anchor out of
/// their containers. Main thread only.
class ViewManager : public std::enable_shared_from_this<ViewManager> {
public:
    struct Snapping {
        gfx::Point point;
    };
    struct Moving {
        gfx::Point point;
    };
    struct Swiping {
        gfx::Point point;
        gfx::Vector vector;
    };
    using State = std::variant<Snapping, Moving, Swiping>;

    /// Manages `view`, inserting it into `containerView` at `index`.
    static std::shared_ptr<ViewManager> create(std::shared_ptr<ui::View> view, std::shared_ptr<ui::View> containerView,
                                               std::size_t index, std::shared_ptr<ui::View> miscContainerView,
                                               std::shared_ptr<ui::DynamicAnimator> animator,
                                               const std::shared_ptr<KestSwipeableView>& swipeableView);
    ~ViewManager();
    ViewManager(const ViewManager&) = delete;
    ViewManager& operator=(const ViewManager&) = delete;

    const State& state() const { return state_; }
    void setState(State state);
    bool isSwiping() const { return std::holds_alternative<Swiping>(state_); }
    bool isSnapping() const { return std::holds_alternative<Snapping>(state_); }

    const std::shared_ptr<ui::View>& view() const { return view_; }
    const std::shared_ptr<ui::View>& anchorView() const { return anchorView_; }
    const std::shared_ptr<ui::SnapBehavior>& snapBehavior() const { return snapBehavior_; }
    const std::shared_ptr<ui::PushBehavior>& pushBehavior() const { return pushBehavior_; }
    const std::shared_ptr<ui::AttachmentBehavior>& viewToAnchorViewAttachmentBehavior() const { return viewToAnchor_; }
    const std::shared_ptr<ui::AttachmentBehavior>& anchorViewToPointAttachmentBehavior() const { return anchorToPoint_; }

    void handlePan(ui::PanGestureRecognizer& recognizer);
    void handleTap(ui::TapGestureRecognizer& recognizer);
    /// Replaces the tap recognizer this manager put on the card by a fresh one.
    void updateTapRecognizer();
    /// Hangs the card on the anchor at `point` and holds the anchor there.
    void attachView(gfx::Point point);
    /// Takes the snap behaviour out of the animator (the layout pass does, so that no resting card stays held).
    void removeSnap();

    static constexpr double anchorSide = 1000;
    static constexpr double anchorDamping = 100;
    static constexpr double snapDamping = 0.75;

private:
    ViewManager(std::shared_ptr<ui::View> view, std::shared_ptr<ui::View> containerView,
                std::shared_ptr<ui::View> miscContainerView, std::shared_ptr<ui::DynamicAnimator> animator,
                const std::shared_ptr<KestSwipeableView>& swipeableView);
    void transition(const State& from, const State& to);
    void detach();
    void snap(gfx::Point point);
    void push(gfx::Vector vector);
    void remove(const std::shared_ptr<ui::AttachmentBehavior>& behavior);
    gfx::Point stackCenter() const;
    void endDrag(ui::PanGestureRecognizer& recognizer, KestSwipeableView& stack);

    State state_;
    std::shared_ptr<ui::View> anchorView_;
    std::shared_ptr<ui::SnapBehavior> snapBehavior_;
    std::shared_ptr<ui::AttachmentBehavior> viewToAnchor_;
    std::shared_ptr<ui::AttachmentBehavior> anchorToPoint_;
    std::shared_ptr<ui::PushBehavior> pushBehavior_;
    std::shared_ptr<ui::View> view_;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::View> miscContainerView_;
    std::shared_ptr<ui::DynamicAnimator> animator_;
    std::weak_ptr<KestSwipeableView> swipeableView_;
};

} // namespace vayuna
