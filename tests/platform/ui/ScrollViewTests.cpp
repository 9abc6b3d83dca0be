/*
 * Tests the scroll view end to end through a harness. harness.touches feeds synthetic touches that
 * drive the pan, and harness.driver advances a clock whose frames run deceleration and animation.
 * A recording delegate captures the order of callbacks, plus the velocity and target handed over
 * at release. Every test builds a 320x400 scroll view in the harness window with makeScrollView,
 * then checks flicks, delegate-chosen targets, paging, rubber-banding, disabled or cross-axis
 * drags, animated offsets, delayed content touches and offsets set through the bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ViewsTestSupport.h"
#include "ui/Control.h"
#include "ui/Deceleration.h"
#include "ui/ScrollView.h"
#include "ui/GestureRecognizer.h"
#include "ui/PanGestureRecognizer.h"

namespace {

using gfx::Point;
using gfx::Rect;
using gfx::Size;
using ui::ScrollView;

// Logs each callback by name in call order. At willEndDragging it keeps the velocity and the
// target the scroll view proposed. When replacementTarget is set, it overwrites the in-out target
// so a test can choose where deceleration ends.
struct RecordingDelegate final : ui::ScrollViewDelegate {
    std::vector<std::string> calls;
    gfx::Vector velocity;
    Point proposedTarget;
    std::optional<Point> replacementTarget;

    void scrollViewWillBeginDragging(ScrollView&) override { calls.push_back("willBeginDragging"); }
    void scrollViewWillEndDragging(ScrollView&, gfx::Vector v, Point& target) override {
        calls.push_back("willEndDragging");
        velocity = v;
        proposedTarget = target;
        // proposedTarget was saved above, so the scroll view's own choice stays observable after
        // it is replaced here.
        if (replacementTarget) {
            target = *replacementTarget;
        }
    }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        calls.push_back(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { calls.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { calls.push_back("didEndScrollingAnimation"); }
};

class ScrollViewTest : public ::testing::Test {
protected:
    // The delegate is attached before the view joins the window, and harness.settle() runs before
    // the view is returned.
    std::shared_ptr<ScrollView> makeScrollView(Size content) {
        auto scroll = ScrollView::create({0, 0, 320, 400});
        scroll->setContentSize(content);
        scroll->setDelegate(delegate);
        harness.window->addSubview(scroll);
        harness.settle();
        return scroll;
    }

    views_test::Harness harness;
    // One delegate is shared by every view this fixture makes, so calls accumulates across loop
    // iterations and later cases.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(ScrollViewTest, FlickDeceleratesOnTheDisplayLinkToTheRestOffsetExactly) {
    auto scroll = makeScrollView({320, 5000});
    // Moving 200 pt in 0.2 s is about 1000 pt/s, which the delegate sees as about 1 pt/ms.
    harness.touches.drag({160, 350}, {160, 150}, {.duration = 0.2, .steps = 10});
    const double released = harness.driver.now();
    const double start = scroll->contentOffset().y;
    ASSERT_TRUE(scroll->isDecelerating());
    // The finger moved up at about 1000 pt/s, so the offset grows at about 1 pt/ms.
    EXPECT_NEAR(delegate->velocity.dy, 1.0, 0.05);
    EXPECT_EQ(delegate->velocity.dx, 0.0);
    const double rest = delegate->proposedTarget.y;
    // The velocity is scaled back to pt/s before restingPlace computes the expected rest offset.
    EXPECT_NEAR(rest, ui::Deceleration::restingPlace(start, delegate->velocity.dy * 1000.0), 1e-9);

    // This curve from the release offset to the rest offset is the reference the display-link
    // frames must follow.
    const ui::Deceleration expected(start, rest, ScrollView::normalDecelerationRate);
    harness.driver.advance(0.5);
    // Frames fall on sixtieths after the release; the offset depends on the elapsed time alone (up to
    // the rounding of clock seconds near 1.7e9).
    EXPECT_NEAR(scroll->contentOffset().y, expected.position(harness.driver.now() - released), 1e-3);
    EXPECT_TRUE(scroll->isDecelerating());

    harness.driver.advance(expected.duration() + 0.1);
    // The check is exact equality: once the curve's duration has passed, the offset lands exactly
    // on rest.
    EXPECT_EQ(scroll->contentOffset().y, rest);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"willBeginDragging", "willEndDragging",
                                                         "didEndDragging(decelerate)", "didEndDecelerating"}));
}

TEST_F(ScrollViewTest, DelegateTargetIsWhereTheContentComesToRestClampedToTheRange) {
    auto scroll = makeScrollView({320, 5000});
    // A target of 700 lies inside the range and is kept. A target of 9000 is clamped to the
    // largest offset, 5000 - 400 = 4600.
    for (const auto& [replacement, rest] : std::vector<std::pair<Point, double>>{{{0, 700}, 700}, {{0, 9000}, 4600}}) {
        delegate->replacementTarget = replacement;
        harness.touches.drag({160, 350}, {160, 150}, {.duration = 0.2, .steps = 10});
        harness.driver.advance(5.0);
        // Advancing 5 s and settling lets each flick finish before the next one starts.
        harness.settle();
        EXPECT_EQ(scroll->contentOffset().y, rest);
    }
}

TEST_F(ScrollViewTest, TouchDuringDecelerationStopsIt) {
    auto scroll = makeScrollView({320, 5000});
    harness.touches.drag({160, 350}, {160, 150}, {.duration = 0.2, .steps = 10});
    // The touch comes 0.2 s into the deceleration and stops it at once, so the offset read right
    // after must survive a second of frames and the lift.
    harness.driver.advance(0.2);
    harness.touches.touchDown({160, 200});
    const double stopped = scroll->contentOffset().y;
    EXPECT_FALSE(scroll->isDecelerating());
    harness.driver.advance(1.0);
    harness.touches.touchUp();
    EXPECT_EQ(scroll->contentOffset().y, stopped);
    // A deceleration stopped by a touch never reports didEndDecelerating.
    EXPECT_EQ(std::count(delegate->calls.begin(), delegate->calls.end(), "didEndDecelerating"), 0);
}

TEST_F(ScrollViewTest, PagingSnapsToAPageBoundary) {
    struct Case {
        const char* name;
        double distance;
        double seconds;
        bool restBeforeLifting;
        double page;
    };
    // Pages are 320 pt wide, and each case starts on page 1. page counts the pages moved forward,
    // so the expected x is 320 * (1 + page). The slow cases rest 0.2 s before lifting so distance
    // decides: 120 is under half a page (160) and falls back, while 200 is over it and goes on.
    const std::vector<Case> cases{
        {"a short fast swipe goes to the next page", 40, 0.05, false, 1},
        {"a slow drag under half a page falls back", 120, 0.5, true, 0},
        {"a slow drag over half a page goes on", 200, 0.5, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto scroll = makeScrollView({320 * 4, 400});
        scroll->setPagingEnabled(true);
        scroll->setContentOffset({320, 0});
        harness.touches.drag({250, 200}, {250 - c.distance, 200}, {.duration = c.seconds, .steps = 10, .lift = false});
        harness.touches.touchUp(c.restBeforeLifting ? 0.2 : 0.0);
        harness.driver.advance(3.0);
        harness.settle();
        EXPECT_EQ(scroll->contentOffset().x, 320 * (1 + c.page));
        EXPECT_EQ(delegate->calls.back(), "didEndDecelerating");
        // Removing the view leaves only the next case's view in the window. Because the delegate
        // is shared, the test checks only the last call.
        scroll->removeFromSuperview();
    }
}

TEST_F(ScrollViewTest, PagingSwipeWithVelocityMovesOnlyOnePageAndStopsAtTheLastOne) {
    auto scroll = makeScrollView({320 * 3, 400});
    scroll->setPagingEnabled(true);
    // Content is 960 wide, so the largest offset is 960 - 320 = 640. Each swipe advances one page,
    // and the third swipe stays at 640.
    for (double expected : {320.0, 640.0, 640.0}) {
        harness.touches.drag({300, 200}, {100, 200}, {.duration = 0.1, .steps = 5});
        harness.driver.advance(3.0);
        harness.settle();
        EXPECT_EQ(scroll->contentOffset().x, expected);
    }
}

TEST_F(ScrollViewTest, EdgesRubberBandAndSpringBackOrStopWithoutBounce) {
    auto scroll = makeScrollView({320, 2000});
    // Dragging down at the top pulls the content past zero, so the offset goes negative. pulled is
    // its magnitude.
    harness.touches.drag({160, 100}, {160, 300}, {.duration = 0.3, .steps = 10, .lift = false});
    const double pulled = -scroll->contentOffset().y;
    EXPECT_GT(pulled, 0.0);
    // The pan begins on the first 20 pt step; the content follows the remaining 180 pt on the band.
    EXPECT_DOUBLE_EQ(pulled, ui::rubberBandDistance(180.0, 400.0));
    EXPECT_LT(pulled, 180.0);
    harness.touches.touchUp(0.2);
    harness.driver.advance(2.0);
    // After the lift the edge springs back to 0, and the delegate reports this as a deceleration.
    EXPECT_EQ(scroll->contentOffset().y, 0.0);
    EXPECT_EQ(delegate->calls.back(), "didEndDecelerating");

    harness.settle();
    // With bounces off, the same pull leaves the offset at 0 for the whole drag.
    scroll->setBounces(false);
    harness.touches.drag({160, 100}, {160, 300}, {.duration = 0.3, .steps = 10, .lift = false});
    EXPECT_EQ(scroll->contentOffset().y, 0.0);
    harness.touches.touchUp();
}

TEST_F(ScrollViewTest, ScrollDisabledOrAcrossTheAxisLeavesTheOffset) {
    auto scroll = makeScrollView({320, 2000});
    // This drag is almost fully horizontal, and the content is no wider than the view, so there is
    // nothing to scroll.
    harness.touches.drag({300, 200}, {50, 210});
    harness.driver.advance(1.0);
    harness.settle();
    EXPECT_EQ(scroll->contentOffset(), Point::zero());

    scroll->setScrollEnabled(false);
    harness.touches.drag({160, 350}, {160, 150});
    harness.driver.advance(1.0);
    EXPECT_EQ(scroll->contentOffset(), Point::zero());
    // Neither drag reached the delegate, so neither one started a drag.
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesExactlyAndSaysSo) {
    auto scroll = makeScrollView({320, 2000});
    // An animated set leaves the offset unchanged until frames run.
    scroll->setContentOffset({0, 300}, ui::Animated::yes);
    EXPECT_EQ(scroll->contentOffset().y, 0.0);
    harness.driver.advance(0.1);
    EXPECT_GT(scroll->contentOffset().y, 0.0);
    EXPECT_LT(scroll->contentOffset().y, 300.0);
    harness.driver.advance(2.0);
    EXPECT_EQ(scroll->contentOffset().y, 300.0);
    // The only callback is the animation's end, with no drag or deceleration callbacks.
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"didEndScrollingAnimation"});
}

class ContentTouchTest : public ScrollViewTest {
protected:
    void SetUp() override {
        scroll = makeScrollView({320, 2000});
        // The control sits in the content at (20, 20, 200, 60), so touches at (100, 50) land on
        // it.
        control = ui::Control::create({20, 20, 200, 60});
        scroll->addSubview(control);
        events = views_test::recordEvents(*control);
        harness.settle();
    }

    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<ui::Control> control;
    std::shared_ptr<std::vector<std::string>> events;
};

TEST_F(ContentTouchTest, DelaysContentTouchesHoldsTheHighlightBack) {
    // The highlight is off at 0.1 s and on by 0.16 s, which puts the delay in that window.
    harness.touches.touchDown({100, 50});
    harness.driver.advance(0.1);
    EXPECT_FALSE(control->isHighlighted());
    harness.driver.advance(0.06);
    EXPECT_TRUE(control->isHighlighted());
    harness.touches.touchUp();
    EXPECT_EQ(*events, (std::vector<std::string>{"down", "upInside"}));
}

TEST_F(ContentTouchTest, QuickTapStillReachesTheContent) {
    // A tap shorter than the delay still delivers both down and upInside to the control.
    harness.touches.tap({100, 50}, 0.05);
    EXPECT_EQ(*events, (std::vector<std::string>{"down", "upInside"}));
}

TEST_F(ContentTouchTest, DragBeforeTheDelayNeverTouchesTheContent) {
    // The drag starts within 0.1 s, before the delay runs out, so the control gets no events at
    // all.
    harness.touches.drag({100, 50}, {100, 250}, {.duration = 0.1, .steps = 5});
    harness.driver.advance(2.0);
    EXPECT_TRUE(events->empty());
    EXPECT_FALSE(control->isHighlighted());
}

TEST_F(ContentTouchTest, DragAfterTheDelayCancelsTheContentTouch) {
    // After 0.2 s the control already holds the touch. The 100 pt move then starts the pan, and
    // the control gets cancel.
    harness.touches.touchDown({100, 50});
    harness.driver.advance(0.2);
    harness.touches.moveTo({100, 150}, 0.05);
    EXPECT_EQ(*events, (std::vector<std::string>{"down", "cancel"}));
    EXPECT_TRUE(scroll->isDragging());
    harness.touches.touchUp();
}

TEST_F(ContentTouchTest, WithoutTheDelayTheHighlightIsImmediate) {
    // Without the delay, the control is highlighted on touchDown, with no clock advance needed.
    scroll->setDelaysContentTouches(false);
    harness.touches.touchDown({100, 50});
    EXPECT_TRUE(control->isHighlighted());
    harness.touches.touchUp();
}

TEST_F(ScrollViewTest, AnOffsetSetThroughTheBoundsIsAScroll) {
    auto scroll = makeScrollView({320, 2000});
    int scrolls = 0;
    // The delegate counts scrollViewDidScroll calls in a local int. Its pointer stays valid
    // because the test body outlives every call.
    struct Counting final : ui::ScrollViewDelegate {
        int* count;
        explicit Counting(int* c) : count(c) {}
        void scrollViewDidScroll(ScrollView&) override { ++*count; }
    };
    auto counting = std::make_shared<Counting>(&scrolls);
    scroll->setDelegate(counting);
    // Changing the bounds origin changes contentOffset and counts as exactly one scroll.
    scroll->setBounds({{0, 300}, scroll->bounds().size});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 300}));
    EXPECT_EQ(scrolls, 1);
    // The origin is unchanged and only the size differs, so the count must stay at 1.
    scroll->setBounds({{0, 300}, {320, 300}});
    EXPECT_EQ(scrolls, 1) << "a size change alone is no scroll";
}

} // namespace
