#include <gtest/gtest.h>

#include <vector>

#include "AnimationTestSupport.h"
#include "ui/BasicAnimation.h"
#include "ui/ViewAnimation.h"

namespace {

class AnimationLayerTests : public ::testing::Test, public ui::testing::AnimationFixture {};

TEST_F(AnimationLayerTests, ShadowOpacityRisesFromTheDrawnValueToItsTarget) {
    view->setShadowOpacity(0.1);
    ui::BasicAnimation rise("shadowOpacity");
    rise.to = 0.7;
    rise.duration = 0.2;
    bool finished = false;
    rise.completion = [&](bool done) { finished = done; };
    rise.add(*view, "shadowOpacity");
    view->setShadowOpacity(0.7);

    driver.advance(0.1);
    EXPECT_NEAR(view->presentationShadowOpacity(), 0.4, 1e-6);
    EXPECT_TRUE(ui::BasicAnimation::has(*view, "shadowOpacity"));
    driver.advance(0.1);
    EXPECT_EQ(view->presentationShadowOpacity(), 0.7);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(ui::BasicAnimation::has(*view, "shadowOpacity"));
}

TEST_F(AnimationLayerTests, SecondAnimationForAKeyReplacesTheFirst) {
    std::vector<std::pair<char, bool>> ends;
    ui::BasicAnimation first("opacity");
    first.from = 1.0;
    first.to = 0.0;
    first.duration = 1.0;
    first.completion = [&](bool done) { ends.emplace_back('1', done); };
    first.add(*view, "fade");
    driver.advance(0.5);

    ui::BasicAnimation second("opacity");
    second.from = 0.2;
    second.to = 0.4;
    second.duration = 0.5;
    second.completion = [&](bool done) { ends.emplace_back('2', done); };
    second.add(*view, "fade");
    EXPECT_NEAR(view->presentationAlpha(), 0.2, 1e-9);
    driver.advance(0.25);
    EXPECT_NEAR(view->presentationAlpha(), 0.3, 1e-6);
    driver.advance(0.25);
    EXPECT_EQ(view->presentationAlpha(), 1.0) << "the model shows again";
    ASSERT_EQ(ends.size(), 2U);
    EXPECT_EQ(ends[0], std::make_pair('1', false));
    EXPECT_EQ(ends[1], std::make_pair('2', true));
}

TEST_F(AnimationLayerTests, LayerAnimationReplacesTheModelUnderViewAnimations) {
    ui::animate(1.0, 0.0, ui::AnimationOptions::curveLinear, [&] { view->setCornerRadius(20); });
    ui::BasicAnimation radius("cornerRadius");
    radius.from = 4.0;
    radius.to = 4.0;
    radius.duration = 0.5;
    radius.add(*view, "radius");
    driver.advance(0.5);
    // The layer animation has ended; the view animation's offset (0 - 20) x 0.5 remains on the model.
    EXPECT_NEAR(view->presentationCornerRadius(), 10.0, 1e-6);
}

TEST(AnimationLayerDeathTests, UnknownKeyPathStops) {
    dispatch::TestDriver driver;
    auto view = ui::View::create();
    EXPECT_DEATH(ui::BasicAnimation("position.z").add(*view, "z"), "key path");
}

} // namespace
