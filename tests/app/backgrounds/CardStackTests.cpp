/*
 * Tests the swipeable card stack and its helpers. Direction is a set of directions with names and
 * set operations. The default decision to throw weighs distance, speed and allowed directions. The
 * tests cover dragging, flicking and programmatic throws, a bounded history, bringing cards back,
 * layout releasing snap behaviours, and how long the stack and its Scheduler live. The fixture
 * fills the main screen with the stack inside a key window and logs each callback as a string.
 * feedCards installs a source of white 300 x 400 cards, recorded in made. Time moves only through
 * driver.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dispatch/TestDriver.h"
#include "ui/DynamicAnimator.h"
#include "ui/EventDispatcher.h"
#include "ui/Screen.h"
#include "ui/SnapBehavior.h"
#include "ui/SyntheticTouches.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Window.h"

#include "backgrounds/KestSwipeableView.h"
#include "backgrounds/Scheduler.h"
#include "backgrounds/ViewManager.h"

namespace {

using ::testing::ElementsAre;
using vayuna::Direction;
using vayuna::KestSwipeableView;
using vayuna::Movement;

// For a rotation by θ, a is cos θ and b is sin θ, so atan2(b, a) recovers θ; the result is
// converted to degrees.
double degrees(const gfx::AffineTransform& t) { return std::atan2(t.b, t.a) * 180 / M_PI; }

// A combination with no name of its own, such as Left|Up, describes as "Unknown". The dominant
// direction follows the larger axis. A tie such as (5, 5) goes horizontal, a zero vector gives
// None, and even -0.1 across counts as Left.
TEST(DirectionTest, DescriptionsDominantDirectionsAndSetOperations) {
    const std::pair<Direction, const char*> names[] = {
        {Direction::None, "None"},   {Direction::Left, "Left"},   {Direction::Right, "Right"},
        {Direction::Up, "Up"},       {Direction::Down, "Down"},   {Direction::Horizontal, "Horizontal"},
        {Direction::Vertical, "Vertical"}, {Direction::All, "All"}, {Direction::Left | Direction::Up, "Unknown"},
    };
    for (const auto& [direction, name] : names) {
        EXPECT_EQ(direction.description(), name);
    }
    const std::pair<gfx::Vector, Direction> dominant[] = {
        {{5, 5}, Direction::Right}, {{-5, 5}, Direction::Left}, {{0, -3}, Direction::Up},
        {{1, 3}, Direction::Down},  {{0, 0}, Direction::None},  {{-0.1, 0}, Direction::Left},
    };
    for (const auto& [vector, direction] : dominant) {
        EXPECT_EQ(Direction::dominant(vector), direction) << vector.dx << ", " << vector.dy;
    }
    EXPECT_EQ(Direction::All - Direction::Vertical, Direction::Horizontal);
    EXPECT_EQ((Direction::Left | Direction::Right), Direction::Horizontal);
    EXPECT_TRUE(Direction::Horizontal.contains(Direction::Left));
    EXPECT_FALSE(Direction::Horizontal.intersects(Direction::Up));
}

class CardStackTest : public ::testing::Test {
protected:
    CardStackTest() {
        window->addSubview(stack);
        window->makeKeyAndVisible();
        stack->didStart = [this](const auto&, gfx::Point) { log.push_back("start"); };
        stack->swiping = [this](const auto&, gfx::Point, gfx::Vector) {
            // Consecutive swiping callbacks are folded into one entry so the log does not depend
            // on how many move events a drag produces.
            if (log.empty() || log.back() != "swiping") log.push_back("swiping");
        };
        stack->didEnd = [this](const auto&, gfx::Point) { log.push_back("end"); };
        stack->didSwipe = [this](const auto&, Direction d, gfx::Vector) { log.push_back("swipe " + d.description()); };
        stack->didCancel = [this](const auto&) { log.push_back("cancel"); };
        stack->didDisappear = [this](const auto&) { log.push_back("disappear"); };
    }

    void feedCards() {
        stack->setNextView([this] {
            auto card = ui::View::create({{0, 0}, {300, 400}});
            card->setBackgroundColor(gfx::Color::white(1, 1));
            made.push_back(card);
            return card;
        });
    }
    gfx::Point center() const { return stack->stackCenter(); }

    dispatch::TestDriver driver;
    gfx::Rect screen = ui::Screen::main().bounds();
    std::shared_ptr<ui::Window> window = ui::Window::create(screen.size, 1);
    ui::EventDispatcher dispatcher{window};
    ui::SyntheticTouches touches{dispatcher, driver};
    std::shared_ptr<KestSwipeableView> stack = KestSwipeableView::create(screen);
    std::vector<std::shared_ptr<ui::View>> made;
    std::vector<std::string> log;
};

// The first card made is both the first active card and the last subview, so it is drawn on top.
// The four cards are turned 0, 1, -1 and 0 degrees about the stack centre. fillStack on a full
// pile asks the source for nothing more.
TEST_F(CardStackTest, SettingTheCardSourceFillsAFannedPileOfFour) {
    feedCards();
    const auto active = stack->activeCards();
    ASSERT_EQ(active.size(), 4u);
    EXPECT_EQ(active.front(), made.front());  // later cards go to the bottom
    EXPECT_EQ(stack->containerView()->subviews().back(), made.front());
    const double angles[] = {0, 1, -1, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(degrees(active[i]->transform()), angles[i], 1e-9) << i;
        EXPECT_EQ(active[i]->center(), center());
    }
    stack->fillStack();
    EXPECT_EQ(made.size(), 4u);
}

// With the horizontal default, 0.3 of the width at 100 pt/s throws. 0.1 of the width needs more
// speed: 800 throws and 700 does not. A speed against the drag's sign, vertical parts of opposite
// sign, or zero speed all refuse. A steep fast drag is refused until allowedDirection is All.
TEST_F(CardStackTest, TheDefaultDecisionWeighsDirectionSignsDistanceAndSpeed) {
    const double w = stack->bounds().width();
    struct Case {
        gfx::Vector translation;
        gfx::Vector velocity;
        bool throws;
    };
    const Case cases[] = {
        {{0.3 * w, 0}, {100, 0}, true},       // far enough
        {{0.3 * w, 0}, {-100, 0}, false},     // the finger turned back
        {{0.3 * w, 2}, {100, -1}, false},     // the vertical parts differ in sign
        {{0.1 * w, 0}, {800, 0}, true},       // short but fast
        {{0.1 * w, 0}, {700, 0}, false},      // short and slow
        {{5, -300}, {10, -3000}, false},      // steep and fast, but only horizontal throws are allowed
        {{0.3 * w, 0}, {0, 0}, false},        // a zero speed is not the drag's sign
    };
    for (const auto& c : cases) {
        // The card argument is null, so the decision here rests only on the movement and the
        // stack.
        EXPECT_EQ(KestSwipeableView::defaultShouldSwipeView(nullptr, Movement{{}, c.translation, c.velocity}, *stack),
                  c.throws)
            << c.translation.dx << ", " << c.translation.dy;
    }
    stack->allowedDirection = Direction::All;
    EXPECT_TRUE(KestSwipeableView::defaultShouldSwipeView(nullptr, Movement{{}, {5, -300}, {10, -3000}}, *stack));
}

// A slow 40-point drag is cancelled and the card snaps back to centre within 1.2 s. A 60-point
// flick in 0.05 s throws right, moves the card into history and refills the pile to four. The
// thrown card flies off, leaves its superview and logs "disappear", and the scheduler then stops.
TEST_F(CardStackTest, ADragReleasedShortSnapsBackAndAFlickThrowsTheCardAway) {
    feedCards();
    const auto top = stack->topCard();
    const gfx::Point c = center();
    touches.drag(c, {c.x + 40, c.y}, {.duration = 0.5, .steps = 30});
    driver.advance(0.02);
    EXPECT_THAT(log, ElementsAre("start", "swiping", "cancel", "end"));
    EXPECT_NE(top->center(), c);
    driver.advance(1.2);
    EXPECT_EQ(top->center(), c);
    EXPECT_EQ(stack->topCard(), top);

    log.clear();
    touches.drag(c, {c.x + 60, c.y}, {.duration = 0.05, .steps = 3});
    EXPECT_THAT(log, ElementsAre("start", "swiping", "swipe Right", "end"));
    EXPECT_EQ(stack->history().back(), top);
    EXPECT_NE(stack->topCard(), top);
    EXPECT_EQ(stack->activeCards().size(), 4u);  // topped up from the source
    driver.advance(0.1);
    EXPECT_GT(top->center().x, c.x + 100);
    driver.advance(1.5);
    EXPECT_EQ(top->superview(), nullptr);
    EXPECT_EQ(log.back(), "disappear");
    EXPECT_FALSE(stack->scheduler()->isRunning());
}

// 66 points in 0.033 s is about 2000 pt/s, and the throw keeps that speed to within 15%. 150
// points in 1.5 s is only 100 pt/s, yet the card leaves at 750, the least throw speed.
TEST_F(CardStackTest, AFastFlickLeavesAtItsOwnSpeedAndASlowLongDragAtTheLeast) {
    feedCards();
    const gfx::Point c = center();
    auto measure = [&](double distance, double seconds, int steps) {
        const auto top = stack->topCard();
        gfx::Vector thrown;
        // Replacing didSwipe captures the throw's velocity; the log no longer records these
        // swipes.
        stack->didSwipe = [&](const auto&, Direction, gfx::Vector v) { thrown = v; };
        touches.drag({c.x, c.y + 100}, {c.x + distance, c.y + 100}, {.duration = seconds, .steps = steps});
        driver.advance(0.5);
        return std::hypot(thrown.dx, thrown.dy);
    };
    EXPECT_NEAR(measure(66, 0.033, 2), 2000, 0.15 * 2000);
    EXPECT_DOUBLE_EQ(measure(150, 1.5, 90), 750);
}

// None, Horizontal, All, Left|Up and a zero vector each do nothing: no callback, no history and no
// scheduler. Three real throws with a history limit of 2 keep only the last two cards. After 3 s
// all three have disappeared and the container is back to four cards.
TEST_F(CardStackTest, ProgrammaticSwipesThrowOnlyInTheFourDirectionsAndTheHistoryKeepsTheLatest) {
    feedCards();
    stack->numberOfHistoryItem = 2;
    for (const Direction d : {Direction::None, Direction::Horizontal, Direction::All, Direction::Left | Direction::Up}) {
        stack->swipeTopCard(d);
    }
    stack->swipeTopCard(center(), {0, 0});
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(stack->history().empty());
    EXPECT_FALSE(stack->scheduler()->isRunning());

    std::vector<std::shared_ptr<ui::View>> thrown;
    for (const Direction d : {Direction::Left, Direction::Up, Direction::Right}) {
        thrown.push_back(stack->topCard());
        stack->swipeTopCard(d);
    }
    EXPECT_THAT(log, ElementsAre("swipe Left", "swipe Up", "swipe Right"));
    EXPECT_THAT(stack->history(), ElementsAre(thrown[1], thrown[2]));
    driver.advance(3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "disappear"), 3);
    EXPECT_EQ(stack->containerView()->subviews().size(), 4u);
    EXPECT_FALSE(stack->scheduler()->isRunning());
}

TEST_F(CardStackTest, BringingBackReplacesTheBottomCardOrSnapsAFlyingCardBack) {
    // With no history and no card source yet, the call does nothing and logs nothing.
    stack->bringBackLastCard();  // no history, no previous source
    EXPECT_TRUE(log.empty());

    feedCards();
    const auto first = stack->topCard();
    stack->swipeTopCard(Direction::Right);
    driver.advance(0.1);  // still on screen, flying
    const auto bottom = stack->activeCards().back();
    log.clear();
    // While the thrown card is still flying, bringing it back pushes out the current bottom card,
    // which logs "disappear". The thrown card returns on top and settles at the centre within 2 s.
    stack->bringBackLastCard();
    EXPECT_THAT(log, ElementsAre("disappear"));
    EXPECT_EQ(bottom->superview(), nullptr);
    EXPECT_EQ(stack->topCard(), first);
    EXPECT_EQ(stack->activeCards().size(), 4u);
    driver.advance(2);
    EXPECT_EQ(first->center(), center());
    EXPECT_EQ(first->superview(), stack->containerView());

    // A card that went off screen comes back with a new manager, on top.
    stack->swipeTopCard(Direction::Left);
    driver.advance(2);
    ASSERT_EQ(first->superview(), nullptr);
    stack->bringBackLastCard();
    EXPECT_EQ(stack->topCard(), first);
    // A card brought back after it left the screen gets a fresh manager.
    EXPECT_NE(stack->managerFor(*first), nullptr);
}

// A slow drag leaves a snap behaviour on the animator, and a layout pass removes it. A tap then
// reaches the top card exactly once. Removing the card, once the test drops its own reference,
// destroys its manager and strips the card's gesture recognizers.
TEST_F(CardStackTest, ALayoutPassLetsGoOfRestingCardsAndTapsReachOnlyLiveManagers) {
    feedCards();
    const auto top = stack->topCard();
    const gfx::Point c = center();
    touches.drag(c, {c.x + 40, c.y}, {.duration = 0.5, .steps = 30});
    // Runs the queued work, so the released drag has installed its snap behaviour before it is
    // looked up.
    driver.runPending();
    auto manager = stack->managerFor(*top);
    ASSERT_TRUE(manager->snapBehavior());
    EXPECT_TRUE(stack->animator()->hasBehavior(*manager->snapBehavior()));
    stack->setNeedsLayout();
    stack->layoutIfNeeded();
    EXPECT_FALSE(stack->animator()->hasBehavior(*manager->snapBehavior()));

    int taps = 0;
    stack->setDidTap([&](const auto& card, gfx::Point) {
        EXPECT_EQ(card, stack->topCard());
        ++taps;
    });
    touches.tap(c);
    driver.runPending();
    EXPECT_EQ(taps, 1);
    // A card the stack lets go of keeps none of its recognizers.
    const std::weak_ptr<vayuna::ViewManager> ended = manager;
    manager.reset();
    stack->removeCard(top);
    EXPECT_TRUE(ended.expired());
    EXPECT_TRUE(top->gestureRecognizers().empty());
}

// The drag moves out and back to its start, then holds still. Even with a decision that always
// says throw, zero translation and zero speed give no direction, so the drag is cancelled. The
// card stays on top at a finite position rather than flying off.
TEST_F(CardStackTest, AThrowWithoutADirectionGoesBackInsteadOfFlyingNowhere) {
    feedCards();
    stack->shouldSwipeView = [](const auto&, const Movement&, KestSwipeableView&) { return true; };
    const auto top = stack->topCard();
    const gfx::Point c = center();
    // Out and back to where it began, then held still: no translation, no speed.
    touches.touchDown(c);
    for (int i = 1; i <= 10; ++i) touches.moveTo({c.x + 3 * i, c.y});
    for (int i = 9; i >= 0; --i) touches.moveTo({c.x + 3 * i, c.y});
    touches.touchUp(0.2);
    EXPECT_EQ(log.back(), "end");
    EXPECT_NE(std::find(log.begin(), log.end(), "cancel"), log.end());
    driver.advance(1.5);
    EXPECT_TRUE(std::isfinite(top->center().x));
    EXPECT_EQ(stack->topCard(), top);
}

// Dropping the last outside reference mid-fling destroys the stack immediately. After one more
// second the Scheduler is gone too, so its pending clean-up does not keep either alive.
TEST_F(CardStackTest, ReleasingTheStackMidFlingStopsItsCleanUp) {
    feedCards();
    stack->swipeTopCard(Direction::Right);
    const std::weak_ptr<vayuna::Scheduler> scheduler = stack->scheduler();
    const std::weak_ptr<KestSwipeableView> weak = stack;
    EXPECT_TRUE(stack->scheduler()->isRunning());
    stack->removeFromSuperview();
    stack.reset();
    EXPECT_TRUE(weak.expired());
    driver.advance(1);
    EXPECT_TRUE(scheduler.expired());
}

// Each round sends a fast drag in a different direction, taps the top card, brings one back and
// throws down, with runPending between rounds. The short (3, 2) drag mixes in a move too small to
// throw. After 4 s the pile must again be exactly four cards at the centre with finite transforms,
// and the scheduler must be idle.
TEST_F(CardStackTest, FastDragsEveryWayTapsAndBringBacksMidFlingLeaveNoCardStuck) {
    feedCards();
    stack->allowedDirection = Direction::All;
    stack->setDidTap([](const auto&, gfx::Point) {});
    const gfx::Point c = center();
    const gfx::Point ends[] = {{c.x - 300, c.y}, {c.x + 250, c.y - 250}, {c.x, c.y + 400},
                               {c.x + 3, c.y + 2}, {c.x + 500, c.y}, {c.x - 200, c.y - 500}};
    for (const auto& end : ends) {
        touches.drag(c, end, {.duration = 0.03, .steps = 2});
        touches.tap(c, 0.02);  // on whatever is on top, while the last one flies
        driver.advance(0.05);
        stack->bringBackLastCard();
        stack->swipeTopCard(Direction::Down);
        driver.runPending();
    }
    driver.advance(4);
    // Every card left in the stack rests at its middle; every thrown one has gone.
    EXPECT_EQ(stack->activeCards().size(), stack->containerView()->subviews().size());
    EXPECT_EQ(stack->activeCards().size(), 4u);
    for (const auto& card : stack->activeCards()) {
        EXPECT_NEAR(card->center().x, c.x, 0.5);
        EXPECT_NEAR(card->center().y, c.y, 0.5);
        EXPECT_TRUE(std::isfinite(card->transform().a));
    }
    EXPECT_FALSE(stack->scheduler()->isRunning());
}

// A zero interval starts nothing, and a second request while one runs is ignored, so other stays
// 0. The condition is checked before each action: actions at 0.3 and 0.6 s bring runs to 2, and
// the check at 0.9 s stops the repeat, not five runs in 1.5 s. A condition already true means the
// action never runs.
TEST(SchedulerTest, ItIgnoresAZeroIntervalAndASecondRequestAndStopsBeforeActingOnAHeldCondition) {
    dispatch::TestDriver driver;
    auto scheduler = vayuna::Scheduler::create();
    int runs = 0, other = 0;
    scheduler->scheduleRepeatedly([&] { ++runs; }, 0, [] { return false; });
    EXPECT_FALSE(scheduler->isRunning());

    scheduler->scheduleRepeatedly([&] { ++runs; }, 0.3, [&] { return runs == 2; });
    scheduler->scheduleRepeatedly([&] { ++other; }, 0.1, [] { return false; });
    driver.advance(1.5);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(other, 0);
    EXPECT_FALSE(scheduler->isRunning());

    scheduler->scheduleRepeatedly([&] { ++other; }, 0.3, [] { return true; });
    driver.advance(0.6);
    EXPECT_EQ(other, 0);
    EXPECT_FALSE(scheduler->isRunning());
}

} // namespace
