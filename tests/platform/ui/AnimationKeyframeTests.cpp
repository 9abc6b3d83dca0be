#include <gtest/gtest.h>

#include <vector>

#include "AnimationTestSupport.h"
#include "ui/KeyframeAnimation.h"

namespace {

using ui::AnimationOptions;

class AnimationKeyframeTests : public ::testing::Test, public ui::testing::AnimationFixture {
protected:
    // The pulse hint: up to 1.3 in the first half, back to identity in the second.
    void pulse(AnimationOptions mode, ui::AnimationCompletion completion = {}) {
        ui::animateKeyframes(1.0, 0.0, AnimationOptions::allowUserInteraction | mode, [&] {
            ui::addKeyframe(0.0, 0.5, [&] { view->setTransform(gfx::AffineTransform::scale(1.3, 1.3)); });
            ui::addKeyframe(0.5, 0.5, [&] { view->setTransform(gfx::AffineTransform::identity()); });
        }, std::move(completion));
    }
};

TEST_F(AnimationKeyframeTests, PulseGoesUpAndBackInBothCalculationModes) {
    struct Case {
        const char* name;
        AnimationOptions mode;
        std::vector<std::pair<double, double>> scales;
    };
    // Cubic passes through the same keys but rounds the way in (1.1875 rather than 1.15 at a quarter).
    const std::vector<Case> cases{
        {"linear", AnimationOptions::calculationModeLinear, {{0.0, 1.0}, {0.25, 1.15}, {0.5, 1.3}, {0.75, 1.15}, {1.0, 1.0}}},
        {"cubic", AnimationOptions::calculationModeCubic, {{0.0, 1.0}, {0.25, 1.1875}, {0.5, 1.3}, {0.75, 1.1875}, {1.0, 1.0}}},
    };
    for (const Case& c : cases) {
        const double start = elapsed();
        int completions = 0;
        pulse(c.mode, [&](bool finished) { completions += finished ? 1 : 100; });
        EXPECT_TRUE(view->transform().isIdentity()) << c.name << ": the model is the last keyframe's";
        for (const auto& [at, scale] : c.scales) {
            driver.advance(start + at - elapsed());
            EXPECT_NEAR(view->presentationTransform().a, scale, 1e-6) << c.name << " at " << at;
            EXPECT_NEAR(view->presentationTransform().d, scale, 1e-6) << c.name << " at " << at;
        }
        EXPECT_EQ(completions, 1) << c.name;
    }
}

TEST_F(AnimationKeyframeTests, ChangesOutsideKeyframesSpanTheWholeAnimation) {
    view->setAlpha(0.0);
    ui::animateKeyframes(1.0, 0.0, {}, [&] {
        view->setAlpha(1.0);
        ui::addKeyframe(0.5, 0.5, [&] { view->setCornerRadius(10); });
    });
    driver.advance(0.5);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-6);
    EXPECT_NEAR(view->presentationCornerRadius(), 0.0, 1e-9) << "held until its keyframe starts";
    driver.advance(0.25);
    EXPECT_NEAR(view->presentationCornerRadius(), 5.0, 1e-6);
}

TEST(AnimationKeyframeDeathTests, AddKeyframeOutsideAKeyframeAnimationStops) {
    EXPECT_DEATH(ui::addKeyframe(0, 1, [] {}), "inside the block of animateKeyframes");
}

} // namespace
