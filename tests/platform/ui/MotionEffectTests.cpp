/*
 * Checks that interpolating motion effects shift only a view's drawn centre by an amount taken
 * from the device tilt, while its model centre stays where it was set. The fixture centres the
 * view at (50, 50) and gives both axes the range -1 to 1. Its destructor levels the tilt again, so
 * a tilt set in one test does not leak into the next. The expectations follow a linear map of a
 * tilt t in -1...1 onto the range, min + (t + 1) / 2 × (max − min), so a level device sits
 * half-way.
 */
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "ui/AnimationEngine.h"
#include "ui/InterpolatingMotionEffect.h"
#include "ui/MotionEffectGroup.h"
#include "ui/MotionEffects.h"
#include "ui/ViewAnimation.h"

namespace {

using ui::InterpolatingMotionEffect;

class MotionEffectTests : public ::testing::Test, public ui::testing::AnimationFixture {
protected:
    MotionEffectTests() {
        view->setCenter({50, 50});
        horizontal->setMinimumRelativeValue(-1);
        horizontal->setMaximumRelativeValue(1);
        vertical->setMinimumRelativeValue(-1);
        vertical->setMaximumRelativeValue(1);
    }
    ~MotionEffectTests() override { ui::MotionEffects::setDeviceTilt({}); }

    std::shared_ptr<InterpolatingMotionEffect> horizontal =
        InterpolatingMotionEffect::create("center.x", InterpolatingMotionEffect::Axis::horizontal);
    std::shared_ptr<InterpolatingMotionEffect> vertical =
        InterpolatingMotionEffect::create("center.y", InterpolatingMotionEffect::Axis::vertical);
};

TEST_F(MotionEffectTests, GroupOffsetsTheDrawnCentreOnlyAndFollowsAChangedRange) {
    view->addMotionEffect(ui::MotionEffectGroup::create({horizontal, vertical}));
    EXPECT_EQ(view->motionEffects().size(), 1U);
    EXPECT_EQ(view->presentationCenter(), (gfx::Point{50, 50})) << "a level device moves nothing";

    ui::MotionEffects::setDeviceTilt({1.0, -0.5});
    // Tilt 1 picks the maximum, 1, and tilt -0.5 gives -1 + 0.25 × 2 = -0.5.
    EXPECT_EQ(view->presentationCenter(), (gfx::Point{51, 49.5}));
    EXPECT_EQ(view->center(), (gfx::Point{50, 50}));

    horizontal->setMinimumRelativeValue(-20);
    horizontal->setMaximumRelativeValue(40);
    // Full tilt now picks the new maximum, 40, so x = 50 + 40, while y keeps its offset of -0.5.
    EXPECT_EQ(view->presentationCenter(), (gfx::Point{90, 49.5}));

    view->setCenter({0, 0});
    EXPECT_EQ(view->presentationCenter(), (gfx::Point{40, -0.5})) << "the offset follows the model at once";
    EXPECT_FALSE(ui::AnimationEngine::shared().isTicking()) << "a resting offset needs no frames";

    ui::MotionEffects::setDeviceTilt({});
    // Level tilt on x gives -20 + 0.5 × 60 = 10 over the model x of 0, and the -1...1 range on y
    // gives 0.
    EXPECT_EQ(view->presentationCenter(), (gfx::Point{10, 0})) << "level: half-way through the range";
}

TEST_F(MotionEffectTests, OffsetAddsToAnAnimatedCentre) {
    view->addMotionEffect(horizontal);
    ui::MotionEffects::setDeviceTilt({1.0, 0.0});
    ui::animate(1.0, 0.0, ui::AnimationOptions::curveLinear, [&] { view->setCenter({150, 50}); });
    driver.advance(0.5);
    // On the linear curve the model x at half time is 100, plus the full-tilt offset of 1.
    EXPECT_NEAR(view->presentationCenter().x, 101.0, 1e-6);
    driver.advance(0.5);
    EXPECT_EQ(view->presentationCenter().x, 151.0);
}

TEST_F(MotionEffectTests, RemovingTheLastEffectRestoresTheModelCentre) {
    view->addMotionEffect(horizontal);
    view->addMotionEffect(horizontal);
    EXPECT_EQ(view->motionEffects().size(), 1U) << "added once";
    ui::MotionEffects::setDeviceTilt({-1.0, 0.0});
    // Tilt -1 picks the minimum, -1, so x = 50 − 1.
    EXPECT_EQ(view->presentationCenter().x, 49.0);
    view->removeMotionEffect(horizontal);
    EXPECT_TRUE(view->motionEffects().empty());
    EXPECT_EQ(view->presentationCenter().x, 50.0);
    EXPECT_TRUE(view->presentationOverrides().isEmpty());
}

} // namespace
