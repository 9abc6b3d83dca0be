/*
 * Tests animation timing and interpolation. It covers spring-driven property animations, which
 * overshoot by an amount set by damping yet finish exactly at their duration, and the normalised
 * spring curve itself. It also covers transform interpolation through a decomposition of the
 * matrix, and colour fades from a missing background. The fixture supplies the view, a driver that
 * advances time in steps, and the elapsed time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "AnimationTestSupport.h"
#include "ui/PropertyAnimator.h"
#include "ui/SpringTiming.h"
#include "ui/TransformDecomposition.h"
#include "ui/ValueComponents.h"
#include "ui/ViewAnimation.h"

namespace {

class AnimationCurveTests : public ::testing::Test, public ui::testing::AnimationFixture {};

TEST_F(AnimationCurveTests, SpringsEndExactlyAtTheirDuration) {
    struct Case {
        double damping;
        double minimumPeak;
        double maximumPeak;
    };
    // 0.9 barely overshoots; 0.4 goes about a quarter past the target.
    for (const Case c : std::vector<Case>{{0.9, 1.0, 1.003}, {0.4, 1.2, 1.3}}) {
        // The view is reset for each case so both springs start from x = 0.
        view->setCenter({0, 0});
        double endedAt = -1;
        auto animator = ui::PropertyAnimator::create(0.8, c.damping, [&] { view->setCenter({100, 0}); });
        animator->addCompletion([&](ui::AnimatingPosition) { endedAt = elapsed(); });
        const double startedAt = elapsed();
        animator->startAnimation();
        double peak = 0;
        // 47 frames at 1/60 s is about 0.783 s, just short of the 0.8 s duration. The peak is
        // therefore sampled over almost the whole run, and completion must not yet have fired.
        for (int frame = 0; frame < 47; ++frame) {
            driver.advance(1.0 / 60.0);
            // Dividing by 100 turns the position into progress toward the target, so a value above
            // 1 is overshoot.
            peak = std::max(peak, view->presentationCenter().x / 100);
        }
        EXPECT_GT(peak, c.minimumPeak) << c.damping;
        EXPECT_LT(peak, c.maximumPeak) << c.damping;
        EXPECT_LT(endedAt, 0) << c.damping << ": not yet at 47 frames";
        // Advances exactly the time left to the end of the duration, about 0.017 s here.
        driver.advance(0.8 - (elapsed() - startedAt));
        EXPECT_NEAR(endedAt - startedAt, 0.8, ui::testing::endTolerance) << c.damping;
        // The final position must be exact, not merely close.
        EXPECT_EQ(view->presentationCenter().x, 100.0) << c.damping;
    }
}

TEST(SpringTimingTests, StartsAtRestReachesOneAtTheEndAndMovesSmoothly) {
    // The second constructor argument is the initial velocity, as the last check varies only it;
    // progress takes a normalised time from 0 to 1.
    for (const double damping : {0.2, 0.4, 0.6, 0.9, 1.0}) {
        const ui::SpringTiming spring(damping, 0.0, 0.5);
        EXPECT_NEAR(spring.progress(0.0), 0.0, 1e-12) << damping;
        // The end is exactly 1 for every damping, so a finished spring leaves no residue.
        EXPECT_EQ(spring.progress(1.0), 1.0) << damping;
        // Just before the end the curve is already within 0.002 of 1, so reaching 1 shows no
        // visible jump.
        EXPECT_NEAR(spring.progress(0.999), 1.0, 2e-3) << damping << ": no jump at the end";
    }
    // An initial velocity makes it leave faster.
    EXPECT_GT(ui::SpringTiming(1.0, 5.0, 0.5).progress(0.05), ui::SpringTiming(1.0, 0.0, 0.5).progress(0.05));
}

TEST(TransformInterpolationTests, TurnsRigidlyAndScalesLinearly) {
    const double quarter = std::numbers::pi / 2;
    struct Case {
        const char* name;
        gfx::AffineTransform from;
        gfx::AffineTransform to;
        gfx::AffineTransform halfWay;
    };
    // Rotation is halved as an angle, and scale goes linearly, so 0.1 to 1 gives 0.55. From -3 to
    // 3 radians the direct path is 6 radians, longer than the 2π - 6 ≈ 0.283 the other way, so
    // halfway is about -3.1416, the same rotation as π.
    const std::vector<Case> cases{
        {"rotation", gfx::AffineTransform::identity(), gfx::AffineTransform::rotation(quarter),
         gfx::AffineTransform::rotation(quarter / 2)},
        {"scale", gfx::AffineTransform::scale(0.1, 0.1), gfx::AffineTransform::identity(),
         gfx::AffineTransform::scale(0.55, 0.55)},
        {"translation", gfx::AffineTransform::translation(10, 0), gfx::AffineTransform::translation(0, 20),
         gfx::AffineTransform::translation(5, 10)},
        {"the short way round", gfx::AffineTransform::rotation(-3.0), gfx::AffineTransform::rotation(3.0),
         gfx::AffineTransform::rotation(std::numbers::pi)},
    };
    for (const Case& c : cases) {
        // interpolate returns a variant, so the result is taken out as a transform.
        const auto half = std::get<gfx::AffineTransform>(ui::interpolate(c.from, c.to, 0.5));
        EXPECT_NEAR(half.a, c.halfWay.a, 1e-9) << c.name;
        EXPECT_NEAR(half.b, c.halfWay.b, 1e-9) << c.name;
        EXPECT_NEAR(half.c, c.halfWay.c, 1e-9) << c.name;
        EXPECT_NEAR(half.d, c.halfWay.d, 1e-9) << c.name;
        EXPECT_NEAR(half.tx, c.halfWay.tx, 1e-9) << c.name;
        EXPECT_NEAR(half.ty, c.halfWay.ty, 1e-9) << c.name;
    }
}

TEST(TransformInterpolationTests, DecompositionRoundTripsShearAndReflection) {
    // Its determinant is -1·2 - 0.5·0.3 = -2.15, which is negative, so the matrix holds a
    // reflection as well as shear.
    const auto shearedMirror = gfx::AffineTransform{-1.0, 0.5, 0.3, 2.0, 4.0, -7.0};
    const auto back = ui::TransformDecomposition::of(shearedMirror).compose();
    EXPECT_NEAR(back.a, shearedMirror.a, 1e-12);
    EXPECT_NEAR(back.b, shearedMirror.b, 1e-12);
    EXPECT_NEAR(back.c, shearedMirror.c, 1e-12);
    EXPECT_NEAR(back.d, shearedMirror.d, 1e-12);
    // The translation must come back exactly, not just within tolerance.
    EXPECT_EQ(back.tx, 4.0);
    EXPECT_EQ(back.ty, -7.0);
}

TEST_F(AnimationCurveTests, ColoursAndMissingBackgroundsFadeComponentWise) {
    // With no background set, there is no starting colour to fade from.
    view->setBackgroundColor(std::nullopt);
    ui::animate(1.0, 0.0, ui::AnimationOptions::curveLinear, [&] { view->setBackgroundColor(gfx::Color::red()); });
    driver.advance(0.5);
    const auto shown = view->presentationBackgroundColor();
    ASSERT_TRUE(shown.has_value());
    // The test expects the missing colour to behave like red at zero alpha, so halfway the red
    // stays full and only alpha is halved.
    EXPECT_EQ(shown->redComponent(), 1.0) << "no darkening on the way in";
    EXPECT_NEAR(shown->alphaComponent(), 0.5, 1e-6);
}

} // namespace
