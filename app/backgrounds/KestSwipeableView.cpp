/*
 * Shows a pile of cards, where each card in the container view has a `ViewManager` keyed by the
 * card's address that snaps, drags or throws it. The topmost card is the last subview, so
 * `activeCards` walks the subviews backwards and skips any card being swiped. `fillStack` asks
 * `nextView_` for cards until the pile is full and places each new one at the bottom. A swipe
 * records the card in a short history for `bringBackLastCard` and starts a repeating clean-up that
 * removes thrown cards once they leave the screen. `refreshCards` then sets which cards take
 * touches, which are hidden, and how each visible card is placed.
 */
#include "backgrounds/KestSwipeableView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "backgrounds/Scheduler.h"
#include "backgrounds/ViewManager.h"
#include "ui/DynamicAnimator.h"
#include "ui/GestureRecognizer.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"

namespace vayuna {

namespace {

// Length of each card's placement animation in the default pile.
constexpr double placementDuration = 0.4;
// Length of the vector used when a swipe is asked for by direction rather than by a drag.
constexpr double programmaticPush = 1000;

// How many degrees the default pile turns the card at `index`.
double fanDegrees(std::size_t index) {
    // The second card turns 1°, the third −1°, and the top card and all below the third stay
    // straight.
    switch (index) {
    case 1: return 1;
    case 2: return -1;
    default: return 0;
    }
}

// -1, 0 or 1.
int signClass(double value) { return (value > 0) - (value < 0); }

} // namespace

// The animator is created for the stack only after it is held by a `shared_ptr`, and the two
// containers are added in order, so the second one sits above the cards.
std::shared_ptr<KestSwipeableView> KestSwipeableView::create(const gfx::Rect& frame) {
    auto stack = std::shared_ptr<KestSwipeableView>(new KestSwipeableView());
    stack->setFrame(frame);
    stack->addSubview(stack->containerView_);
    stack->addSubview(stack->miscContainerView_);
    stack->animator_ = ui::DynamicAnimator::create(stack);
    return stack;
}

KestSwipeableView::KestSwipeableView()
    : containerView_(ui::View::create()), miscContainerView_(ui::View::create()), scheduler_(Scheduler::create()) {}

KestSwipeableView::~KestSwipeableView() {
    // The owner's callbacks go first: nothing the managers' ending does may reach the owner.
    nextView_ = nullptr;
    didStart = nullptr;
    swiping = nullptr;
    didEnd = nullptr;
    didSwipe = nullptr;
    didCancel = nullptr;
    didDisappear = nullptr;
    // Stopping the scheduler ends any pending clean-up before the members go.
    scheduler_->stop();
}

void KestSwipeableView::setNextView(NextView nextView) {
    nextView_ = std::move(nextView);
    // A new supplier fills the pile at once.
    fillStack();
}

void KestSwipeableView::setDidTap(CardAt didTap) {
    didTap_ = std::move(didTap);
    // Clearing the tap callback leaves the managers' recognizers untouched; only a new callback
    // updates them.
    if (!didTap_) {
        return;
    }
    for (const auto& [card, manager] : viewManagers_) {
        manager->updateTapRecognizer();
    }
}

std::shared_ptr<ViewManager> KestSwipeableView::managerFor(const ui::View& card) const {
    const auto found = viewManagers_.find(&card);
    // Cards added by other code have no manager and yield null.
    return found == viewManagers_.end() ? nullptr : found->second;
}

bool KestSwipeableView::isInContainer(const ui::View& card) const {
    const auto parent = card.superview();
    return parent && parent == containerView_;
}

// MARK: The pile

KestSwipeableView::Cards KestSwipeableView::activeCards() const {
    // Ordered top first; cards being swiped and cards without a manager are left out.
    Cards active;
    const auto& cards = containerView_->subviews();
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        const auto manager = managerFor(**it);
        if (manager && !manager->isSwiping()) {
            active.push_back(*it);
        }
    }
    return active;
}

std::shared_ptr<ui::View> KestSwipeableView::topCard() const {
    const auto active = activeCards();
    return active.empty() ? nullptr : active.front();
}

void KestSwipeableView::fillStack() {
    const std::size_t present = activeCards().size();
    // E.g. with `numberOfActiveView` at 4 and one card present, the supplier is asked three times;
    // a null card leaves that place empty this round.
    for (std::size_t i = present; i < numberOfActiveView; ++i) {
        if (!nextView_) {
            break;
        }
        if (auto card = nextView_()) {
            // Index 0 puts each new card behind all present ones.
            insertCard(card, 0);
        }
    }
    refreshCards();
}

void KestSwipeableView::insertCard(const std::shared_ptr<ui::View>& card, std::size_t index) {
    if (!card) {
        return;
    }
    // A card already in the pile is not added twice; its manager snaps it back to the pile's
    // centre.
    if (isInContainer(*card)) {
        if (const auto manager = managerFor(*card)) {
            manager->setState(ViewManager::Snapping{stackCenter()});
        }
        return;
    }
    const auto self = std::static_pointer_cast<KestSwipeableView>(shared_from_this());
    // Creating the manager is what puts the card into the container at `index`.
    viewManagers_[card.get()] =
        ViewManager::create(card, containerView_, index, miscContainerView_, animator_, self);
}

void KestSwipeableView::removeCard(const std::shared_ptr<ui::View>& card) {
    if (!card || !isInContainer(*card)) {
        return;
    }
    // The owner's callback may let go of the stack: keep it (and the card) until the call is over.
    const auto self = shared_from_this();
    const auto keep = card;
    viewManagers_.erase(card.get());
    // A card without a manager (put there by somebody else) still leaves.
    keep->removeFromSuperview();
    if (didDisappear) {
        didDisappear(keep);
    }
}

void KestSwipeableView::removeAllCards() {
    // A copy, because each removal changes the container's subviews.
    const Cards cards = containerView_->subviews();
    for (const auto& card : cards) {
        removeCard(card);
    }
}

void KestSwipeableView::dropTopCard() {
    // Removes the top card at once, without a throw, and refills the pile.
    if (const auto top = topCard()) {
        removeCard(top);
        fillStack();
    }
}

void KestSwipeableView::bringBackLastCard() {
    std::shared_ptr<ui::View> card;
    // The history is used first; the `previousView` supplier is asked only when it is empty.
    if (!history_.empty()) {
        card = history_.back();
        history_.pop_back();
    } else if (previousView) {
        card = previousView();
    }
    if (!card) {
        return;
    }
    const auto active = activeCards();
    // When the pile is full, its bottom card leaves to make room, so the active count stays at
    // most `numberOfActiveView`.
    if (!active.empty() && active.size() == numberOfActiveView) {
        removeCard(active.back());
    }
    // Inserting at the subview count puts the returned card on top.
    insertCard(card, containerView_->subviews().size());
    refreshCards();
}

void KestSwipeableView::refreshCards() {
    const auto active = activeCards();
    // Cards that are not active, such as those being thrown, stop taking touches.
    for (const auto& card : containerView_->subviews()) {
        if (std::find(active.begin(), active.end(), card) == active.end()) {
            card->setUserInteractionEnabled(false);
        }
    }
    if (active.empty()) {
        return;
    }
    const auto& recognizers = active.front()->gestureRecognizers();
    const bool touched = std::any_of(recognizers.begin(), recognizers.end(), [](const auto& recognizer) {
        return recognizer->state() != ui::GestureState::possible;
    });
    // Nothing is rearranged while the top card's gestures are past `possible` (a touch is in
    // progress) or it has no recognizers.
    if (recognizers.empty() || touched) {
        return;
    }
    for (std::size_t k = 0; k < active.size(); ++k) {
        const auto& card = active[k];
        card->setUserInteractionEnabled(k == 0 || !onlySwipeTopCard);
        // Hides any card past the first `numberOfActiveView`; only those shown get placed.
        card->setHidden(k >= numberOfActiveView);
        if (k < numberOfActiveView && animateView) {
            animateView(card, k, active, *this);
        }
    }
}

// MARK: Throws

void KestSwipeableView::swipeTopCard(Direction direction) {
    const auto top = topCard();
    // Only a single direction is turned into a throw, and only when a supplier for it is set.
    if (!top || !direction.isSingle() || !interpretDirection) {
        return;
    }
    const auto [point, vector] = interpretDirection(top, direction, activeCards(), *this);
    swipeTopCard(point, vector);
}

void KestSwipeableView::swipeTopCard(gfx::Point point, gfx::Vector vector) {
    const auto top = topCard();
    const auto manager = top ? managerFor(*top) : nullptr;
    const double length = std::hypot(vector.dx, vector.dy);
    // A zero, NaN or infinite vector is ignored; the `!(length > 0)` form also rejects NaN.
    if (!manager || !(length > 0) || !std::isfinite(length)) {
        return;
    }
    // The stack is kept alive while the owner's `didSwipe` runs, since that callback may let go of
    // it.
    const auto self = shared_from_this();
    manager->setState(ViewManager::Swiping{point, vector});
    // Recorded before `didSwipe` and the refill, so the history already holds the thrown card.
    recordSwipedCard(top);
    if (didSwipe) {
        didSwipe(top, Direction::dominant(vector), vector);
    }
    fillStack();
}

void KestSwipeableView::recordSwipedCard(const std::shared_ptr<ui::View>& card) {
    if (!card || !isInContainer(*card)) {
        return;
    }
    history_.push_back(card);
    // The history is capped at `numberOfHistoryItem`, and the oldest card is dropped.
    if (history_.size() > numberOfHistoryItem) {
        history_.erase(history_.begin());
    }
    const std::weak_ptr<KestSwipeableView> weak = std::static_pointer_cast<KestSwipeableView>(shared_from_this());
    // The clean-up repeats every `cleanUpInterval`, and its second closure reports true once the
    // stack is gone or no card is in flight.
    scheduler_->scheduleRepeatedly(
        [weak] {
            if (const auto self = weak.lock()) {
                self->cleanUp();
            }
        },
        cleanUpInterval,
        [weak] {
            const auto self = weak.lock();
            return !self || self->activeCards().size() == self->containerView_->subviews().size();
        });
}

void KestSwipeableView::cleanUp() {
    const auto active = activeCards();
    const Cards cards = containerView_->subviews();
    for (const auto& card : cards) {
        // Only cards out of the active set that are also fully off the screen are removed; a
        // thrown card still in view stays.
        if (std::find(active.begin(), active.end(), card) == active.end() && isOffScreen(*card)) {
            removeCard(card);
        }
    }
}

bool KestSwipeableView::isOffScreen(const ui::View& card) const {
    // The frame is converted to window coordinates and tested against the main screen's bounds;
    // any overlap counts as on screen.
    const gfx::Rect onScreen = containerView_->convertTo(card.frame(), nullptr);
    return !onScreen.intersects(ui::Screen::main().bounds());
}

gfx::Point KestSwipeableView::stackCenter() const {
    const gfx::Rect b = bounds();
    // Centre of the stack's bounds, expressed in the container's coordinates, where the cards
    // live.
    return containerView_->convertFrom(gfx::Point{b.midX(), b.midY()}, this);
}

void KestSwipeableView::layoutSubviews() {
    // After a resize, snapping cards drop their old snap and snap to the new centre.
    containerView_->setFrame(bounds());
    const gfx::Point center = stackCenter();
    for (const auto& [card, manager] : viewManagers_) {
        if (manager->isSnapping()) {
            manager->removeSnap();
            manager->setState(ViewManager::Snapping{center});
        }
    }
}

// MARK: The defaults

void KestSwipeableView::defaultAnimateView(const std::shared_ptr<ui::View>& card, std::size_t index, const Cards&,
                                           KestSwipeableView& stack) {
    // The turn pivots off a point 0.3 of the stack's height from the centre; e.g. a stack 500 high
    // gives a drop of 150, and card 1 turns 1° (about 0.0175 rad).
    const double angle = fanDegrees(index) * std::numbers::pi / 180;
    const double drop = 0.3 * stack.bounds().height();
    const gfx::Point center = stack.stackCenter();
    const std::weak_ptr<ui::View> weak = card;
    ui::animate(placementDuration, 0, ui::AnimationOptions::allowUserInteraction, [weak, angle, drop, center] {
        if (const auto view = weak.lock()) {
            view->setCenter(center);
            view->setTransform(gfx::AffineTransform::translation(0, drop)
                                   .rotated(angle)
                                   .translatedBy(0, -drop));
        }
    });
}

std::pair<gfx::Point, gfx::Vector> KestSwipeableView::defaultInterpretDirection(const std::shared_ptr<ui::View>& top,
                                                                                Direction direction, const Cards&,
                                                                                KestSwipeableView&) {
    // The card is grabbed at 0.7 of its centre's y in its parent; e.g. a centre y of 300 gives
    // 210, so the throw also spins the card.
    const gfx::Point grab{top->center().x, top->center().y * 0.7};
    gfx::Vector vector;
    // Raw 1 pushes toward −x, 2 toward +x, 4 toward −y and 8 toward +y; any other value gives a
    // zero vector, which the throw then ignores.
    switch (direction.rawValue) {
    case 1: vector = {-programmaticPush, 0}; break;
    case 2: vector = {programmaticPush, 0}; break;
    case 4: vector = {0, -programmaticPush}; break;
    case 8: vector = {0, programmaticPush}; break;
    default: break;
    }
    return {grab, vector};
}

bool KestSwipeableView::defaultShouldSwipeView(const std::shared_ptr<ui::View>&, const Movement& movement,
                                               KestSwipeableView& stack) {
    const gfx::Vector t = movement.translation;
    const gfx::Vector v = movement.velocity;
    if (!Direction::dominant(t).intersects(stack.allowedDirection)) {
        return false;
    }
    // Translation and velocity must agree in sign on each axis, so a drag that is being pulled
    // back never throws.
    if (signClass(t.dx) != signClass(v.dx) || signClass(t.dy) != signClass(v.dy)) {
        return false;
    }
    const gfx::Size size = stack.bounds().size;
    // E.g. with a fraction of 0.25 and a width of 400, moving more than 100 points sideways
    // throws; otherwise the speed alone must pass the minimum.
    if (std::abs(t.dx) > stack.minTranslationInPercent * size.width ||
        std::abs(t.dy) > stack.minTranslationInPercent * size.height) {
        return true;
    }
    return std::hypot(v.dx, v.dy) > stack.minVelocityInPointPerSecond;
}

} // namespace vayuna
