/*
 * Checks how the event dispatcher delivers touches: hit testing that converts each location into
 * the hit view's own coordinates, unhandled touches climbing the responder chain or being
 * forwarded, the dispatcher keeping a touched view alive, tap counting, and velocity estimation
 * from timed samples. Each touch test builds its own Screen, puts RecordingViews in its window and
 * compares the exact sequence of "name:phase@x,y" entries they log.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dispatch/TestDriver.h"
#include "graphics/AffineTransform.h"
#include "ui/EventDispatcher.h"
#include "ui/Responder.h"
#include "ui/SyntheticTouches.h"
#include "ui/VelocityTracker.h"
#include "ui/View.h"
#include "ui/Window.h"

#include "platform/ui/InputTestSupport.h"

namespace {

using input_testing::RecordingView;
using input_testing::Screen;
using ui::Touch;

TEST(Touches, GoToTheHitViewWithLocationsInEachViewsSpaceAndStayWithItWhenTheFingerLeaves) {
    Screen screen;
    std::vector<std::string> log;
    auto outer = RecordingView::create("outer", {100, 100, 100, 100}, log);
    auto inner = RecordingView::create("inner", {10, 10, 20, 20}, log);
    inner->setTransform(gfx::AffineTransform::scale(2, 2));
    outer->addSubview(inner);
    screen.window->addSubview(outer);

    // The inner view's centre is at (120, 120) in the window; scaled by two, (130, 120) is 5 of its points
    // right.
    screen.touches.touchDown({130, 120});
    // The finger ends far outside both views, yet the touch stays with inner. Its location is
    // still converted: (300,400) lies (180,280) from inner's window centre (120,120); halved by
    // the scale and added to its bounds centre (10,10), that gives (100,150).
    screen.touches.moveTo({300, 400});
    screen.touches.touchUp();

    EXPECT_EQ(log,
              (std::vector<std::string>{"inner:began@15,10", "inner:moved@100,150", "inner:ended@100,150"}));
    // After touchUp the dispatcher tracks no touches, so nothing from this finger is left behind.
    EXPECT_EQ(screen.dispatcher.activeTouchCount(), 0u);
}

TEST(Touches, UnhandledTouchesClimbTheResponderChainAndAForwarderSendsThemElsewhere) {
    Screen screen;
    std::vector<std::string> log;
    auto effect = RecordingView::create("effect", {0, 0, 200, 200}, log);
    // A plain View logs nothing, so it appears in no log entry while the touch still passes
    // through it to effect.
    auto plain = ui::View::create({0, 0, 200, 200}); // not handling anything: passes on
    auto content = RecordingView::create("content", {0, 0, 100, 100}, log, /*handles=*/false);
    auto leaf = RecordingView::create("leaf", {0, 0, 50, 50}, log, /*handles=*/false);
    effect->addSubview(plain);
    plain->addSubview(content);
    content->addSubview(leaf);
    screen.window->addSubview(effect);

    // (10,10) falls inside leaf, the deepest view. Leaf and content log but do not handle, plain
    // passes silently, and effect handles it, so the chain stops there. Every frame starts at the
    // origin, so each logs the same location.
    screen.touches.tap({10, 10});
    EXPECT_EQ(log,
              (std::vector<std::string>{"leaf:began@10,10", "content:began@10,10", "effect:began@10,10",
                                        "leaf:ended@10,10", "content:ended@10,10", "effect:ended@10,10"}));

    // A content view that forwards to its effect view directly skips whatever lies between.
    std::vector<std::string> other;
    auto elsewhere = RecordingView::create("elsewhere", {}, other);
    // From now on content sends its unhandled touches to elsewhere instead of to its superview.
    content->forwardTo = elsewhere;
    log.clear();
    // (60,60) lies outside leaf's 50-point square, so content is the hit view. Elsewhere receives
    // the touch with the same location although its frame is empty, and effect no longer sees it.
    screen.touches.tap({60, 60});
    EXPECT_EQ(log, (std::vector<std::string>{"content:began@60,60", "content:ended@60,60"}));
    EXPECT_EQ(other, (std::vector<std::string>{"elsewhere:began@60,60", "elsewhere:ended@60,60"}));
}

TEST(Touches, TheDispatcherKeepsTheHitViewAliveWhileTheFingerIsDown) {
    Screen screen;
    std::vector<std::string> log;
    auto view = RecordingView::create("view", {0, 0, 100, 100}, log);
    std::weak_ptr<ui::View> weak = view;
    // The test's own reference is moved into the window, so only the weak pointer remains here.
    screen.window->addSubview(std::move(view));

    screen.touches.touchDown({10, 10});
    // Once the view is removed from the window, only the dispatcher's reference keeps it alive.
    weak.lock()->removeFromSuperview();
    ASSERT_FALSE(weak.expired());
    screen.touches.touchUp();
    // Ending the touch drops that last reference, and the view is destroyed. Before that it still
    // received its ended phase.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(log.back(), "view:ended@10,10");
}

TEST(Touches, ASecondQuickTapNearbyCountsAsADoubleTap) {
    Screen screen;
    std::vector<int> counts;
    screen.touches.tap({50, 50});
    // The times are given as offsets from driver.now(). This one is 0.2 s after the first tap and
    // (10,5) away from it, close enough to count as a second tap.
    const Touch::Id second = screen.dispatcher.beginTouch({60, 55}, screen.driver.now() + 0.2);
    counts.push_back(screen.dispatcher.touch(second)->tapCount());
    screen.dispatcher.endTouch(second, {60, 55}, screen.driver.now() + 0.25);
    // One second later the count starts again at 1, even at the same spot.
    const Touch::Id late = screen.dispatcher.beginTouch({60, 55}, screen.driver.now() + 1.0);
    counts.push_back(screen.dispatcher.touch(late)->tapCount());
    EXPECT_EQ(counts, (std::vector<int>{2, 1}));
}

struct VelocityCase {
    const char* name;
    std::vector<std::pair<double, gfx::Point>> samples;
    gfx::Vector expected;
};

TEST(VelocityTracker, EstimatesFromTheSamplesOfTheLastTenthOfASecond) {
    // Worked cases: 12 points in 0.02 s is 600 pt/s. Only samples from 0.20 to 0.30 fall in the
    // window, giving 100 points in 0.1 s, or 1000. The sample at 0.40 has no other sample within
    // 0.1 s, so the result is zero. The repeated time 0.1 keeps (10,0), giving 10 points in 0.1 s,
    // or 100.
    const std::vector<VelocityCase> cases{
        {"steady 600 pt/s right, 300 pt/s up",
         {{0.00, {0, 0}}, {0.02, {12, -6}}, {0.04, {24, -12}}, {0.06, {36, -18}}},
         {600, -300}},
        {"only the last 0.1 s counts: an earlier slow part is forgotten",
         {{0.00, {0, 0}}, {0.10, {1, 0}}, {0.20, {2, 0}}, {0.25, {52, 0}}, {0.30, {102, 0}}},
         {1000, 0}},
        {"a finger that rested before the newest sample stands still",
         {{0.00, {0, 0}}, {0.05, {50, 0}}, {0.40, {50, 0}}},
         {0, 0}},
        {"one sample has no speed", {{1.0, {5, 5}}}, {0, 0}},
        {"a sample at the same time replaces the last",
         {{0.0, {0, 0}}, {0.1, {30, 0}}, {0.1, {10, 0}}},
         {100, 0}},
    };
    for (const VelocityCase& c : cases) {
        // A fresh tracker for each case stops samples from one case reaching the next.
        ui::VelocityTracker tracker;
        for (const auto& [t, p] : c.samples) {
            tracker.addSample(t, p);
        }
        const gfx::Vector v = tracker.velocity();
        EXPECT_NEAR(v.dx, c.expected.dx, 1e-6) << c.name;
        EXPECT_NEAR(v.dy, c.expected.dy, 1e-6) << c.name;
    }
}

} // namespace
