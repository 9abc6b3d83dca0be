/*
 * Tests DynamicAnimator with snap, push and attachment behaviours acting on views in a large world
 * view. A dispatch::TestDriver advances time, and the animator steps its behaviours on it. The
 * tests check rest positions, speeds scaled by item size, turning about a pin, a thrown card's
 * speed, and that equal inputs give equal motion.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dispatch/TestDriver.h"
#include "ui/AttachmentBehavior.h"
#include "ui/DynamicAnimator.h"
#include "ui/PushBehavior.h"
#include "ui/SnapBehavior.h"
#include "ui/View.h"

namespace {

// One step of 1/60 s, used to advance exactly one animation frame.
constexpr double frame = 1.0 / 60.0;

double distance(gfx::Point a, gfx::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
// For a rotation matrix, b and a are the sine and cosine of the angle, so atan2 recovers it.
double angleOf(const gfx::AffineTransform& t) { return std::atan2(t.b, t.a); }

class DynamicsTest : public ::testing::Test {
protected:
    std::shared_ptr<ui::View> addItem(gfx::Rect frame) {
        auto item = ui::View::create(frame);
        world->addSubview(item);
        return item;
    }

    dispatch::TestDriver driver;
    std::shared_ptr<ui::View> world = ui::View::create({{0, 0}, {4000, 4000}});
    // The animator takes `world` as its reference view; each item added below is a subview of it.
    std::shared_ptr<ui::DynamicAnimator> animator = ui::DynamicAnimator::create(world);
};

// The card's centre starts at (100, 100) and snaps to (140, 100). It is past 110 after 0.1 s and
// exactly on the point by 1 s, and the rotation it came in with is left alone.
TEST_F(DynamicsTest, ASnapComesToRestExactlyAtItsPointAndTakesBackOnlyTheRotationItGave) {
    auto card = addItem({{50, 50}, {100, 100}});
    const auto tilt = gfx::AffineTransform::rotation(0.02);
    card->setTransform(tilt);
    auto snap = ui::SnapBehavior::create(card, {140, 100});
    snap->setDamping(0.75);
    animator->addBehavior(snap);

    driver.advance(0.1);
    EXPECT_GT(card->center().x, 110);  // under way
    driver.advance(0.9);
    EXPECT_EQ(card->center(), (gfx::Point{140, 100}));
    EXPECT_EQ(card->transform(), tilt);  // the tilt it came in with stays

    // A card set spinning by a push comes back straight.
    auto push = ui::PushBehavior::create({card}, ui::PushBehaviorMode::instantaneous);
    push->setPushDirection({0, 3});
    // The offset (40, 0) from the centre lands exactly on the anchor (180, 100), so the link
    // starts at rest. The downward push then swings the card about that point.
    auto spinner = ui::AttachmentBehavior::create(card, {40, 0}, {180, 100});
    animator->addBehavior(spinner);
    animator->addBehavior(push);
    driver.advance(0.2);
    EXPECT_GT(std::abs(angleOf(card->transform()) - 0.02), 0.05);
    animator->removeBehavior(spinner);
    animator->removeBehavior(push);
    // The snap is still in the animator, so it brings the card back to the exact point and the
    // 0.02 tilt.
    driver.advance(1.5);
    EXPECT_EQ(card->center(), (gfx::Point{140, 100}));
    EXPECT_EQ(card->transform(), tilt);
}

// The speeds follow magnitude x 100 pt/s x (10 000 / area). A 200 x 100 card has twice the area,
// so it gets 50. A 1000 x 1000 card has 100 times the area, and magnitude 1000 brings it back to
// 1000.
TEST_F(DynamicsTest, APushGivesAHundredPointsPerSecondPerMagnitudeOnAHundredPointSquare) {
    struct Case {
        gfx::Size size;
        ui::PushBehaviorMode mode;
        gfx::Vector direction;
        gfx::Vector travelInOneSecond;
    };
    const Case cases[] = {
        {{100, 100}, ui::PushBehaviorMode::instantaneous, {1, 0}, {100, 0}},
        {{200, 100}, ui::PushBehaviorMode::instantaneous, {0, -1}, {0, -50}},
        {{1000, 1000}, ui::PushBehaviorMode::instantaneous, {-1000, 0}, {-1000, 0}},
        // A steady push accelerates: half of 100 pt/s² x 1 s².
        {{100, 100}, ui::PushBehaviorMode::continuous, {1, 0}, {50, 0}},
    };
    for (const auto& c : cases) {
        auto item = addItem({{1000, 1000}, c.size});
        auto push = ui::PushBehavior::create({item}, c.mode);
        push->setPushDirection(c.direction);
        animator->addBehavior(push);
        // The instantaneous blow is taken on this first frame, so the start is measured after it.
        driver.advance(frame);  // the blow falls on the first frame
        const gfx::Point start = item->center();
        driver.advance(1.0);
        // The tolerance is 2 % of the expected travel plus 1.7 points.
        EXPECT_NEAR(item->center().x - start.x, c.travelInOneSecond.dx, 0.02 * std::abs(c.travelInOneSecond.dx) + 1.7);
        EXPECT_NEAR(item->center().y - start.y, c.travelInOneSecond.dy, 0.02 * std::abs(c.travelInOneSecond.dy) + 1.7);
        animator->removeBehavior(push);
        item->removeFromSuperview();
    }
    // Nothing slows a pushed item down.
    auto item = addItem({{0, 0}, {100, 100}});
    auto push = ui::PushBehavior::create({item}, ui::PushBehaviorMode::instantaneous);
    push->setPushDirection({2, 0});
    animator->addBehavior(push);
    driver.advance(frame);
    const double x1 = item->center().x;
    driver.advance(1.0);
    const double x2 = item->center().x;
    driver.advance(1.0);
    // 2 x 100 pt/s each second, with no loss between the two seconds. The blow is spent, so the
    // push reports inactive.
    EXPECT_NEAR(item->center().x - x2, x2 - x1, 1e-3);
    EXPECT_NEAR(x2 - x1, 200, 1e-3);
    EXPECT_FALSE(push->isActive());
}

// The card's centre (200, 300) is 80 below the pin, so the offset (0, -80) starts on the pin. The
// push to the right must turn the card about that pin rather than carry it off.
TEST_F(DynamicsTest, AnAttachedCardTurnsAboutItsPin) {
    auto card = addItem({{150, 200}, {100, 200}});  // centre (200, 300)
    const gfx::Point pin{200, 220};
    animator->addBehavior(ui::AttachmentBehavior::create(card, {0, -80}, pin));
    auto push = ui::PushBehavior::create({card}, ui::PushBehaviorMode::instantaneous);
    push->setPushDirection({4, 0});
    animator->addBehavior(push);

    for (int i = 0; i < 30; ++i) {
        driver.advance(frame);
        // The pinned point stays on the pin; the centre swings round it at the arm's length.
        const auto t = card->transform();
        // The transform applied to (0, -80) is (c, d) x -80, because the x part is zero.
        const gfx::Point pinned{card->center().x + t.c * -80, card->center().y + t.d * -80};
        EXPECT_LT(distance(pinned, pin), 0.5) << "frame " << i;
        EXPECT_NEAR(distance(card->center(), pin), 80, 0.5);
    }
    // A negative angle here, below -0.2 rad: the card swung right and turned anticlockwise.
    EXPECT_LT(angleOf(card->transform()), -0.2);  // swung to the right: turned anticlockwise
}

// The card stack's throw: a 300 x 400 card hangs at its grab point on a 1000 x 1000 anchor that a
// damped zero-length attachment holds to the finger; the release drops that attachment and pushes the
// anchor with the throw vector.
class ThrowTest : public DynamicsTest {
protected:
    // The card's centre is (650, 1000), so the finger at (700, 850) grabs it at (50, -150). For 12
    // frames the finger moves fingerSpeed/60 per frame, 0.2 s in all, and the held anchor follows
    // it. The 1000 x 1000 anchor makes a push's magnitude equal its speed in pt/s (1000 x 100 x 10
    // 000 / 10⁶). The result is the grabbed point's speed over 0.2 s, measured after 0.1 s of
    // settling.
    double throwAndMeasure(double fingerSpeed, double throwSpeed) {
        auto card = addItem({{500, 800}, {300, 400}});
        auto anchor = addItem({{0, 0}, {1000, 1000}});
        anchor->setHidden(true);
        gfx::Point finger{700, 850};
        anchor->setCenter(finger);
        const gfx::Vector grab{finger.x - 650, finger.y - 1000};
        animator->addBehavior(ui::AttachmentBehavior::create(card, grab, anchor, {}));
        auto hold = ui::AttachmentBehavior::create(anchor, {}, finger);
        hold->setDamping(100);
        animator->addBehavior(hold);
        for (int i = 0; i < 12; ++i) {
            finger.x += fingerSpeed * frame;
            hold->setAnchorPoint(finger);
            driver.advance(frame);
        }
        animator->removeBehavior(hold);
        auto push = ui::PushBehavior::create({anchor}, ui::PushBehaviorMode::instantaneous);
        push->setPushDirection({throwSpeed, 0});
        animator->addBehavior(push);
        // The card swings about where it was grabbed; the grabbed point leads it away.
        const auto grabbed = [&] {
            const auto t = card->transform();
            // The grab offset turned by the card's transform and added to its centre.
            return gfx::Point{card->center().x + t.a * grab.dx + t.c * grab.dy,
                              card->center().y + t.b * grab.dx + t.d * grab.dy};
        };
        driver.advance(0.1);
        const gfx::Point start = grabbed();
        const gfx::Point startCenter = card->center();
        driver.advance(0.2);
        EXPECT_TRUE(anchor->isHidden());
        // The centre must also cover at least 30 % of the throw's distance over the 0.2 s.
        EXPECT_GT(card->center().x - startCenter.x, 0.3 * throwSpeed * 0.2);
        return distance(grabbed(), start) / 0.2;
    }
};

TEST_F(ThrowTest, AThrownCardLeavesAtTheThrowSpeedWithinFifteenPercent) {
    EXPECT_NEAR(throwAndMeasure(2000, 2000), 2000, 0.15 * 2000);  // a fast flick
    EXPECT_NEAR(throwAndMeasure(120, 750), 750, 0.15 * 750);     // a slow long drag at the least speed
}

// Two independent runs, each with its own driver, views and animator, must give exactly equal
// centre and transform.
TEST(DynamicsRunTest, TheSameFramesGiveTheSameMotion) {
    auto run = [&] {
        dispatch::TestDriver fresh;
        auto space = ui::View::create({{0, 0}, {1000, 1000}});
        auto card = ui::View::create({{0, 0}, {120, 80}});
        space->addSubview(card);
        auto engine = ui::DynamicAnimator::create(space);
        auto push = ui::PushBehavior::create({card}, ui::PushBehaviorMode::instantaneous);
        push->setPushDirection({1, 2});
        engine->addBehavior(ui::AttachmentBehavior::create(card, {30, 10}, {100, 100}));
        engine->addBehavior(push);
        fresh.advance(0.5);
        return std::pair{card->center(), card->transform()};
    };
    EXPECT_EQ(run(), run());
}

// The card already sits at its snap point (50, 50). After the owner moves it to x = 300, one frame
// later it is still past 250: the animator goes on from the new place and does not restore the old
// one. Two seconds later it is back at (50, 50).
TEST_F(DynamicsTest, AnOwnersMoveIsTakenOverAndAnEmptyAnimatorStops) {
    // A snapped card that its owner moves is pulled back from where the owner put it.
    auto card = addItem({{0, 0}, {100, 100}});
    animator->addBehavior(ui::SnapBehavior::create(card, {50, 50}));
    driver.advance(0.1);
    card->setCenter({300, 50});
    driver.advance(frame);
    EXPECT_GT(card->center().x, 250);
    driver.advance(2);
    EXPECT_EQ(card->center(), (gfx::Point{50, 50}));

    animator->removeAllBehaviors();
    // With no behaviours left, the animator stops running.
    EXPECT_FALSE(animator->isRunning());
}

} // namespace
