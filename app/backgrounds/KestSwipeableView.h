#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backgrounds/Direction.h"
#include "backgrounds/Movement.h"
#include "ui/View.h"

namespace ui {
class DynamicAnimator;
}

namespace vayuna {

class Scheduler;
class ViewManager;

/// A stack of cards (any views its owner supplies) whose top card the user throws away with a drag, or
/// the owner programmatically. Thrown cards fly off under physics, are removed once off screen, and are
/// kept in a bounded history from which the last one can be brought back.
///
/// Points, vectors and locations of the closures and callbacks are in `containerView`'s space, which is
/// the stack's own. Callbacks run synchronously on the main thread; unset ones are skipped. The stack's
/// clean-up holds it weakly, so it goes away with its owner, mid-fling or not. Main thread only.
class KestSwipeableView final : public ui::View {
public:
    using Cards = std::vector<std::shared_ptr<ui::View>>;
    using NextView = std::function<std::shared_ptr<ui::View>()>;
    using AnimateView = std::function<void(const std::shared_ptr<ui::View>& card, std::size_t index, const Cards& active,
                                           KestSwipeableView& stack)>;
    using InterpretDirection = std::function<std::pair<gfx::Point, gfx::Vector>(
        const std::shared_ptr<ui::View>& top, Direction direction, const Cards& active, KestSwipeableView& stack)>;
    using ShouldSwipeView =
        std::function<bool(const std::shared_ptr<ui::View>& card, const Movement& movement, KestSwipeableView& stack)>;
    using CardAt = std::function<void(const std::shared_ptr<ui::View>& card, gfx::Point location)>;
    using CardMoved =
        std::function<void(const std::shared_ptr<ui::View>& card, gfx::Point location, gfx::Vector translation)>;
    using CardSwiped =
        std::function<void(const std::shared_ptr<ui::View>& card, Direction direction, gfx::Vector vector)>;
    using CardOnly = std::function<void(const std::shared_ptr<ui::View>& card)>;

    static std::shared_ptr<KestSwipeableView> create(const gfx::Rect& frame = {});
    ~KestSwipeableView() override;

    // MARK: The owner's settings
    std::size_t numberOfActiveView = 4;
    std::size_t numberOfHistoryItem = 10;
    NextView previousView;
    AnimateView animateView = defaultAnimateView;
    InterpretDirection interpretDirection = defaultInterpretDirection;
    ShouldSwipeView shouldSwipeView = defaultShouldSwipeView;
    double minTranslationInPercent = 0.25;
    double minVelocityInPointPerSecond = 750;
    Direction allowedDirection = Direction::Horizontal;
    bool onlySwipeTopCard = false;
    CardAt didStart;
    CardMoved swiping;
    CardAt didEnd;
    CardSwiped didSwipe;
    CardOnly didCancel;
    CardOnly didDisappear;

    /// Setting it tops the stack up at once.
    const NextView& nextView() const { return nextView_; }
    void setNextView(NextView nextView);
    /// Reports the top card and the tap's location. Setting it gives every card a fresh tap recognizer.
    const CardAt& didTap() const { return didTap_; }
    void setDidTap(CardAt didTap);

    const Cards& history() const { return history_; }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ui::View>& miscContainerView() const { return miscContainerView_; }
    const std::shared_ptr<ui::DynamicAnimator>& animator() const { return animator_; }
    const std::shared_ptr<Scheduler>& scheduler() const { return scheduler_; }
    /// The manager of a card in the stack; null for any other view.
    std::shared_ptr<ViewManager> managerFor(const ui::View& card) const;

    // MARK: Operations
    /// The first of `activeCards()`.
    std::shared_ptr<ui::View> topCard() const;
    /// The managed cards not being thrown, top card first.
    Cards activeCards() const;
    void fillStack();
    void bringBackLastCard();
    void dropTopCard();
    void removeAllCards();
    /// Throws the top card in one of the four single directions; any other direction does nothing.
    void swipeTopCard(Direction direction);
    /// Throws the top card grabbed at `point` with `vector`; a zero vector does nothing.
    void swipeTopCard(gfx::Point point, gfx::Vector vector);
    void insertCard(const std::shared_ptr<ui::View>& card, std::size_t index);
    void removeCard(const std::shared_ptr<ui::View>& card);
    void refreshCards();
    /// History and clean-up of a thrown card.
    void recordSwipedCard(const std::shared_ptr<ui::View>& card);
    /// Whether the card's frame lies outside the main screen.
    bool isOffScreen(const ui::View& card) const;
    /// The middle of the stack, in `containerView`'s space.
    gfx::Point stackCenter() const;

    static void defaultAnimateView(const std::shared_ptr<ui::View>& card, std::size_t index, const Cards& active,
                                   KestSwipeableView& stack);
    static std::pair<gfx::Point, gfx::Vector> defaultInterpretDirection(const std::shared_ptr<ui::View>& top,
                                                                        Direction direction, const Cards& active,
                                                                        KestSwipeableView& stack);
    static bool defaultShouldSwipeView(const std::shared_ptr<ui::View>& card, const Movement& movement,
                                       KestSwipeableView& stack);
    /// The clean-up's interval, seconds.
    static constexpr double cleanUpInterval = 0.3;

protected:
    KestSwipeableView();
    void layoutSubviews() override;

private:
    void cleanUp();
    bool isInContainer(const ui::View& card) const;

    NextView nextView_;
    CardAt didTap_;
    Cards history_;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::View> miscContainerView_;
    std::shared_ptr<ui::DynamicAnimator> animator_;
    std::unordered_map<const ui::View*, std::shared_ptr<ViewManager>> viewManagers_;
    std::shared_ptr<Scheduler> scheduler_;
};

} // namespace vayuna
