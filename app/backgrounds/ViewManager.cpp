/*
 * Gives one card a pan recognizer, an optional tap recognizer, and animator physics driven by a
 * three-state variant. Each setState runs transition, which swaps behaviours: attachments hang the
 * card on a hidden anchor that follows the finger, a push throws the anchor, and a snap returns
 * the card. When a drag ends, endDrag asks the stack whether to throw; a throw records the swipe
 * and refills the stack, otherwise the card snaps back to the stack's center, and the stack's
 * callbacks are told either way. The stack is held weakly, so gesture handlers do nothing once it
 * is gone.
 */
#include "backgrounds/ViewManager.h"

#include <cmath>

#include "backgrounds/KestSwipeableView.h"
#include "ui/AttachmentBehavior.h"
#include "ui/DynamicAnimator.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/PushBehavior.h"
#include "ui/SnapBehavior.h"
#include "ui/TapGestureRecognizer.h"

namespace vayuna {

namespace {

// The recognizers a manager puts on its card, told apart from the owner's by their type.
class KestPanGestureRecognizer final : public ui::PanGestureRecognizer {
public:
    // The private constructor makes shared ownership the only way to create one, which the
    // dynamic_pointer_cast lookups in removeRecognizers rely on.
    static std::shared_ptr<KestPanGestureRecognizer> create() {
        return std::shared_ptr<KestPanGestureRecognizer>(new KestPanGestureRecognizer());
    }

private:
    KestPanGestureRecognizer() = default;
};

class KestTapGestureRecognizer final : public ui::TapGestureRecognizer {
public:
    static std::shared_ptr<KestTapGestureRecognizer> create() {
        return std::shared_ptr<KestTapGestureRecognizer>(new KestTapGestureRecognizer());
    }

private:
    KestTapGestureRecognizer() = default;
};

template <class Recognizer>
void removeRecognizers(ui::View& view) {
    // `const auto` deduces a value, so this is a copy of the list, and removing from the view
    // while looping does not disturb the iteration.
    const auto recognizers = view.gestureRecognizers();
    for (const auto& recognizer : recognizers) {
        // Only recognizers of this manager's own types match; any the owner added to the card
        // stay.
        if (std::dynamic_pointer_cast<Recognizer>(recognizer)) {
            view.removeGestureRecognizer(recognizer);
        }
    }
}

// Euclidean length; e.g. (3, 4) gives 5.
double length(gfx::Vector v) { return std::hypot(v.dx, v.dy); }

} // namespace

std::shared_ptr<ViewManager> ViewManager::create(std::shared_ptr<ui::View> view, std::shared_ptr<ui::View> containerView,
                                                 std::size_t index, std::shared_ptr<ui::View> miscContainerView,
                                                 std::shared_ptr<ui::DynamicAnimator> animator,
                                                 const std::shared_ptr<KestSwipeableView>& swipeableView) {
    // Built through shared_ptr before any target is set, because addTarget here and
    // updateTapRecognizer need an owning pointer.
    auto manager = std::shared_ptr<ViewManager>(new ViewManager(std::move(view), std::move(containerView),
                                                                std::move(miscContainerView), std::move(animator),
                                                                swipeableView));
    auto pan = KestPanGestureRecognizer::create();
    pan->addTarget(manager, &ViewManager::handlePan);
    manager->view_->addGestureRecognizer(pan);
    // A tap recognizer is added only when the stack has a tap handler; a later handler needs
    // updateTapRecognizer.
    if (swipeableView && swipeableView->didTap()) {
        manager->updateTapRecognizer();
    }
    // The anchor lives in the separate misc container, not among the cards, so it never joins the
    // card stack's order.
    manager->miscContainerView_->addSubview(manager->anchorView_);
    // The index sets the card's place in the stack's z-order.
    manager->containerView_->insertSubview(manager->view_, index);
    return manager;
}

ViewManager::ViewManager(std::shared_ptr<ui::View> view, std::shared_ptr<ui::View> containerView,
                         std::shared_ptr<ui::View> miscContainerView, std::shared_ptr<ui::DynamicAnimator> animator,
                         const std::shared_ptr<KestSwipeableView>& swipeableView)
    : anchorView_(ui::View::create({{0, 0}, {anchorSide, anchorSide}})),
      view_(std::move(view)),
      containerView_(std::move(containerView)),
      miscContainerView_(std::move(miscContainerView)),
      animator_(std::move(animator)),
      swipeableView_(swipeableView) {
    // The recorded point only; no snap holds a new card (the stack's placement puts it where it rests).
    const auto parent = view_->superview();
    state_ = Snapping{parent ? view_->convertFrom(view_->center(), parent.get()) : view_->center()};
}

ViewManager::~ViewManager() {
    animator_->removeBehavior(snapBehavior_);
    animator_->removeBehavior(viewToAnchor_);
    animator_->removeBehavior(anchorToPoint_);
    animator_->removeBehavior(pushBehavior_);
    // The destructor removes only the manager's own recognizer types, leaving the owner's.
    removeRecognizers<KestPanGestureRecognizer>(*view_);
    removeRecognizers<KestTapGestureRecognizer>(*view_);
    anchorView_->removeFromSuperview();
    view_->removeFromSuperview();
}

// MARK: States

void ViewManager::setState(State state) {
    // state_ holds the new value before transition runs, so anything called from it sees the new
    // state through state().
    const State old = std::exchange(state_, state);
    transition(old, state_);
}

// From Snapping: to Moving attaches, to Swiping attaches and pushes. From Moving: to Moving moves
// the anchor's target, to Snapping detaches and snaps, to Swiping pushes. Any pairing not handled,
// such as Snapping to Snapping, changes no behaviour.
void ViewManager::transition(const State& from, const State& to) {
    if (std::holds_alternative<Snapping>(from)) {
        if (const auto* moving = std::get_if<Moving>(&to)) {
            animator_->removeBehavior(snapBehavior_);
            attachView(moving->point);
        } else if (const auto* swiping = std::get_if<Swiping>(&to)) {
            animator_->removeBehavior(snapBehavior_);
            attachView(swiping->point);
            push(swiping->vector);
        }
    } else if (std::holds_alternative<Moving>(from)) {
        if (const auto* moving = std::get_if<Moving>(&to)) {
            // The attachments exist only after a first attachView.
            if (viewToAnchor_ && anchorToPoint_) {
                // Moving the point the anchor is held to drags the anchor, and the card follows on
                // its own attachment.
                anchorToPoint_->setAnchorPoint(moving->point);
            }
        } else if (const auto* snapping = std::get_if<Snapping>(&to)) {
            detach();
            snap(snapping->point);
        } else if (const auto* swiping = std::get_if<Swiping>(&to)) {
            push(swiping->vector);
        }
    } else if (const auto* snapping = std::get_if<Snapping>(&to)) {
        animator_->removeBehavior(pushBehavior_);
        detach();
        snap(snapping->point);
    }
}

void ViewManager::attachView(gfx::Point point) {
    anchorView_->setCenter(point);
    anchorView_->setBackgroundColor(gfx::Color::rgb(0, 0, 1));
    anchorView_->setHidden(true);
    const gfx::Point c = view_->center();
    // The offset is the grab point minus the card's center; e.g. center (100, 200) grabbed at
    // (130, 180) gives (30, -20), so the card hangs where it was touched instead of jumping its
    // center to the finger.
    viewToAnchor_ = ui::AttachmentBehavior::create(view_, {point.x - c.x, point.y - c.y}, anchorView_, {});
    // A zero-offset attachment holds the anchor's center to the point, damped by anchorDamping.
    anchorToPoint_ = ui::AttachmentBehavior::create(anchorView_, {}, point);
    anchorToPoint_->setDamping(anchorDamping);
    animator_->addBehavior(viewToAnchor_);
    animator_->addBehavior(anchorToPoint_);
}

void ViewManager::detach() {
    // The behaviours leave the animator but the pointers stay set, so the guards in transition and
    // push still pass afterwards.
    if (viewToAnchor_ && anchorToPoint_) {
        animator_->removeBehavior(viewToAnchor_);
        animator_->removeBehavior(anchorToPoint_);
    }
}

void ViewManager::snap(gfx::Point point) {
    // Each snap is a new behaviour replacing the stored one; the previous one was taken out when
    // the state left Snapping.
    snapBehavior_ = ui::SnapBehavior::create(view_, point);
    snapBehavior_->setDamping(snapDamping);
    animator_->addBehavior(snapBehavior_);
}

void ViewManager::push(gfx::Vector vector) {
    if (!viewToAnchor_ || !anchorToPoint_) {
        return;
    }
    // Freeing the anchor from the point lets the push carry it, while the card stays attached and
    // is dragged along behind.
    animator_->removeBehavior(anchorToPoint_);
    // Instantaneous mode gives a single impulse rather than a steady force.
    pushBehavior_ = ui::PushBehavior::create({anchorView_}, ui::PushBehaviorMode::instantaneous);
    pushBehavior_->setPushDirection(vector);
    animator_->addBehavior(pushBehavior_);
}

void ViewManager::removeSnap() { animator_->removeBehavior(snapBehavior_); }

gfx::Point ViewManager::stackCenter() const {
    if (const auto stack = swipeableView_.lock()) {
        return stack->stackCenter();
    }
    // Without a stack, the card's own bounds midpoint converted into the container's space is its
    // current center, so it snaps back in place.
    const gfx::Rect b = view_->bounds();
    return containerView_->convertFrom(gfx::Point{b.midX(), b.midY()}, view_.get());
}

// MARK: Gestures

void ViewManager::handlePan(ui::PanGestureRecognizer& recognizer) {
    const auto stack = swipeableView_.lock();
    if (!stack) {
        return;
    }
    const auto* space = containerView_.get();
    const gfx::Point location = recognizer.location(space);
    switch (recognizer.state()) {
    case ui::GestureState::began:
        // A pan can begin only while the card rests or snaps back; during a throw it is ignored,
        // and its later phases then do nothing, as the state is not Moving.
        if (isSnapping()) {
            setState(Moving{location});
            if (stack->didStart) {
                stack->didStart(view_, location);
            }
        }
        break;
    case ui::GestureState::changed:
        if (std::holds_alternative<Moving>(state_)) {
            setState(Moving{location});
            if (stack->swiping) {
                stack->swiping(view_, location, recognizer.translation(space));
            }
        }
        break;
    case ui::GestureState::ended:
    case ui::GestureState::cancelled:
        if (std::holds_alternative<Moving>(state_)) {
            endDrag(recognizer, *stack);
        }
        break;
    default: break;
    }
}

void ViewManager::endDrag(ui::PanGestureRecognizer& recognizer, KestSwipeableView& stack) {
    const auto* space = containerView_.get();
    const Movement movement{recognizer.location(space), recognizer.translation(space), recognizer.velocity(space)};
    // The callbacks and fillStack below may drop the stack's hold on this manager; these locals
    // keep it and the card alive until endDrag returns.
    const auto keep = shared_from_this();
    const auto card = view_;
    // With no shouldSwipeView handler the card is never thrown.
    bool thrown = stack.shouldSwipeView && stack.shouldSwipeView(card, movement, stack);
    // A throw needs a direction: the drag's, else the finger's speed's; with neither the card goes back.
    gfx::Vector heading = movement.translation;
    if (length(heading) == 0) {
        heading = movement.velocity;
    }
    thrown = thrown && length(heading) > 0;
    if (thrown) {
        // Speed is at least the stack's minimum; e.g. translation (30, 40) has length 50, velocity
        // (0, 200) length 200, minimum 500, so speed 500 and the throw vector is (30, 40) × 10 =
        // (300, 400).
        const double speed = std::max(stack.minVelocityInPointPerSecond, length(movement.velocity));
        const gfx::Vector throwVector = heading * (speed / length(heading));
        // The push starts before the swipe is recorded, the stack is told and then refilled.
        setState(Swiping{movement.location, throwVector});
        stack.recordSwipedCard(card);
        if (stack.didSwipe) {
            stack.didSwipe(card, Direction::dominant(throwVector), throwVector);
        }
        stack.fillStack();
    } else {
        setState(Snapping{stackCenter()});
        if (stack.didCancel) {
            stack.didCancel(card);
        }
    }
    // didEnd runs for both outcomes, after didSwipe or didCancel.
    if (stack.didEnd) {
        stack.didEnd(card, movement.location);
    }
}

void ViewManager::handleTap(ui::TapGestureRecognizer& recognizer) {
    const auto stack = swipeableView_.lock();
    if (!stack || !stack->didTap()) {
        return;
    }
    // The handler gets the stack's top card, which need not be the card that was tapped.
    if (const auto top = stack->topCard()) {
        stack->didTap()(top, recognizer.location(containerView_.get()));
    }
}

void ViewManager::updateTapRecognizer() {
    // Removing first keeps at most one of this manager's tap recognizers on the card.
    removeRecognizers<KestTapGestureRecognizer>(*view_);
    auto tap = KestTapGestureRecognizer::create();
    tap->addTarget(shared_from_this(), &ViewManager::handleTap);
    view_->addGestureRecognizer(tap);
}

} // namespace vayuna
