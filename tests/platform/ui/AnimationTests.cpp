#include <gtest/gtest.h>

#include <vector>

#include "AnimationTestSupport.h"
#include "ui/AnimationEngine.h"
#include "ui/LayoutConstraint.h"
#include "ui/PropertyAnimator.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace {

using ui::AnimationOptions;

class AnimationTests : public ::testing::Test, public ui::testing::AnimationFixture {};

TEST_F(AnimationTests, LinearAlphaIsSampledAtExactFractionsOfItsDuration) {
    view->setAlpha(0.0);
    ui::animate(1.0, 0.0, AnimationOptions::curveLinear, [&] { view->setAlpha(1.0); });
    EXPECT_EQ(view->alpha(), 1.0) << "the model changes at once";

    struct Sample {
        double at;
        double alpha;
    };
    for (const Sample sample : std::vector<Sample>{{0.0, 0.0}, {0.25, 0.25}, {0.5, 0.5}, {1.0, 1.0}}) {
        driver.advance(sample.at - elapsed());
        EXPECT_NEAR(view->presentationAlpha(), sample.alpha, 1e-6) << "at " << sample.at;
    }
    EXPECT_TRUE(view->presentationOverrides().isEmpty()) << "an ended animation leaves the model drawn";
}

TEST_F(AnimationTests, EaseCurvesAtTheirMidpoint) {
    struct Case {
        const char* name;
        AnimationOptions options;
        double expected;
    };
    // The Bézier curves' values half-way through their time.
    const std::vector<Case> cases{{"default", {}, 0.5},
                                  {"easeInOut", AnimationOptions::curveEaseInOut, 0.5},
                                  {"easeIn", AnimationOptions::curveEaseIn, 0.3153},
                                  {"easeOut", AnimationOptions::curveEaseOut, 0.6847},
                                  {"linear", AnimationOptions::curveLinear, 0.5}};
    for (const Case& c : cases) {
        view->setCenter({0, 0});
        ui::animate(0.5, 0.0, c.options, [&] { view->setCenter({100, 0}); });
        driver.advance(0.25);
        EXPECT_NEAR(view->presentationCenter().x, c.expected * 100, 0.01) << c.name;
        driver.advance(0.25);
    }
}

TEST_F(AnimationTests, CompletionRunsOnceAtTheExactEndWithFinished) {
    std::vector<std::pair<double, bool>> calls;
    ui::animate(0.35, 0.1, {}, [&] { view->setAlpha(0.0); }, [&](bool finished) { calls.emplace_back(elapsed(), finished); });
    driver.advance(0.4);
    EXPECT_TRUE(calls.empty());
    EXPECT_GT(view->presentationAlpha(), 0.0);
    driver.advance(1.0);
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_NEAR(calls[0].first, 0.45, ui::testing::endTolerance) << "delay + duration, not the next frame";
    EXPECT_TRUE(calls[0].second);
}

TEST_F(AnimationTests, DelayHoldsTheOldValueWhileTheModelChangesAtOnce) {
    ui::animate(0.2, 0.3, AnimationOptions::curveLinear, [&] { view->setAlpha(0.0); });
    EXPECT_EQ(view->alpha(), 0.0);
    driver.advance(0.25);
    EXPECT_EQ(view->presentationAlpha(), 1.0);
    driver.advance(0.15);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-6);
}

TEST_F(AnimationTests, ZeroDurationAppliesAtOnceAndCompletesOnTheNextTurn) {
    int calls = 0;
    bool finished = false;
    ui::animate(0.0, [&] { view->setAlpha(0.25); }, [&](bool done) { ++calls; finished = done; });
    EXPECT_EQ(view->alpha(), 0.25);
    EXPECT_EQ(view->presentationAlpha(), 0.25);
    EXPECT_EQ(calls, 0) << "never inside the call";
    driver.runPending();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(finished);
    driver.advance(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimationTests, TwoAnimationsOnOnePropertyAddUpAndTheLastModelValueWins) {
    std::vector<std::pair<char, double>> completions;
    view->setCenter({0, 0});
    ui::animate(1.0, 0.0, AnimationOptions::curveLinear, [&] { view->setCenter({100, 0}); },
                [&](bool) { completions.emplace_back('A', elapsed()); });
    driver.advance(0.5);
    ASSERT_NEAR(view->presentationCenter().x, 50.0, 1e-6);
    auto second = ui::PropertyAnimator::create(0.25, ui::TimingCurve::linear(), [&] { view->setCenter({40, 0}); });
    second->addCompletion([&](ui::AnimatingPosition) { completions.emplace_back('B', elapsed()); });
    second->startAnimation();
    EXPECT_EQ(view->center().x, 40.0);
    EXPECT_NEAR(view->presentationCenter().x, 50.0, 1e-6) << "the new animation starts from what is drawn";

    driver.advance(0.25);
    // B has ended; A's remaining offset (0 - 100) x 0.25 still lies on the new model.
    EXPECT_NEAR(view->presentationCenter().x, 40.0 - 25.0, 1e-6);
    driver.advance(0.25);
    EXPECT_EQ(view->presentationCenter().x, 40.0);
    ASSERT_EQ(completions.size(), 2U);
    EXPECT_EQ(completions[0].first, 'B');
    EXPECT_NEAR(completions[0].second, 0.75, ui::testing::endTolerance);
    EXPECT_EQ(completions[1].first, 'A');
    EXPECT_NEAR(completions[1].second, 1.0, ui::testing::endTolerance);
}

TEST_F(AnimationTests, NestedAnimatorKeepsItsOwnTimingInsideASpring) {
    std::vector<std::pair<char, double>> ends;
    auto inner = ui::PropertyAnimator::create(0.15, ui::TimingCurve::linear(), [&] { view->setAlpha(0.0); });
    inner->addCompletion([&](ui::AnimatingPosition) { ends.emplace_back('i', elapsed()); });
    auto outer = ui::PropertyAnimator::create(0.8, 0.9, [&] {
        view->setCenter({200, 50});
        inner->startAnimation();
    });
    outer->addCompletion([&](ui::AnimatingPosition) { ends.emplace_back('o', elapsed()); });
    outer->startAnimation();

    driver.advance(0.05);
    EXPECT_NEAR(view->presentationAlpha(), 1.0 - 1.0 / 3.0, 1e-6) << "linear over 0.15 s, not the spring";
    driver.advance(0.1);
    EXPECT_EQ(view->presentationAlpha(), 0.0);
    EXPECT_LT(view->presentationCenter().x, 200.0);
    driver.advance(0.65);
    EXPECT_EQ(view->presentationCenter(), (gfx::Point{200, 50}));
    ASSERT_EQ(ends.size(), 2U);
    EXPECT_EQ(ends[0].first, 'i');
    EXPECT_NEAR(ends[0].second, 0.15, ui::testing::endTolerance);
    EXPECT_EQ(ends[1].first, 'o');
    EXPECT_NEAR(ends[1].second, 0.8, ui::testing::endTolerance);
}

TEST_F(AnimationTests, AnimatingViewIgnoresTouchesUnlessAllowed) {
    auto window = ui::Window::create({200, 200}, 1.0);
    window->addSubview(view);
    struct Case {
        const char* name;
        AnimationOptions options;
        bool hitWhileAnimating;
    };
    for (const Case& c : std::vector<Case>{{"without the option", {}, false},
                                           {"with allowUserInteraction", AnimationOptions::allowUserInteraction, true}}) {
        ui::animate(0.5, 0.0, c.options, [&] { view->setAlpha(0.5); });
        driver.advance(0.25);
        EXPECT_EQ(window->hitTest({50, 50}) == view, c.hitWhileAnimating) << c.name;
        EXPECT_EQ(ui::AnimationEngine::shared().ignoresTouches(*view), !c.hitWhileAnimating) << c.name;
        driver.advance(0.25);
        EXPECT_EQ(window->hitTest({50, 50}), view) << c.name << ": touches return when it ends";
        EXPECT_TRUE(view->isUserInteractionEnabled()) << c.name;
        view->setAlpha(1.0);
    }
}

TEST_F(AnimationTests, TouchBlockingFollowsTheAnimatorAndLeavesTheInteractionFlagToTheApp) {
    auto window = ui::Window::create({200, 200}, 1.0);
    window->addSubview(view);
    auto child = ui::View::create({10, 10, 20, 20});
    view->addSubview(child);
    auto animator = ui::PropertyAnimator::create(0.5, ui::TimingCurve::linear(), [&] { view->setAlpha(0.5); });
    animator->setUserInteractionEnabled(false);
    animator->startAnimation();
    driver.advance(0.1);
    EXPECT_EQ(window->hitTest({20, 20}), window) << "the view and its subtree are passed over";
    EXPECT_TRUE(view->isUserInteractionEnabled()) << "the flag is the app's";

    animator->setUserInteractionEnabled(true);
    EXPECT_EQ(window->hitTest({20, 20}), child) << "allowed part-way through";
    animator->setUserInteractionEnabled(false);
    EXPECT_EQ(window->hitTest({50, 50}), window);

    view->setUserInteractionEnabled(false);
    driver.advance(0.4);
    EXPECT_FALSE(view->isUserInteractionEnabled()) << "the app's change made meanwhile survives the end";
    EXPECT_EQ(window->hitTest({50, 50}), window);
    view->setUserInteractionEnabled(true);
    EXPECT_EQ(window->hitTest({50, 50}), view);
}

TEST_F(AnimationTests, PerformWithoutAnimationInsideABlockDoesNotAnimate) {
    ui::animate(1.0, [&] {
        view->setAlpha(0.0);
        ui::performWithoutAnimation([&] { view->setCornerRadius(8); });
    });
    driver.advance(0.5);
    EXPECT_EQ(view->presentationCornerRadius(), 8.0);
    EXPECT_GT(view->presentationAlpha(), 0.0);
}

TEST_F(AnimationTests, ConstraintConstantsAnimateThroughLayoutInsideABlock) {
    auto child = ui::View::create();
    view->addSubview(child);
    child->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto leading = child->leadingAnchor().constraint(view->leadingAnchor());
    ui::LayoutConstraint::activate({leading, child->topAnchor().constraint(view->topAnchor()),
                                    child->widthAnchor().constraint(20.0), child->heightAnchor().constraint(20.0)});
    view->layoutIfNeeded();
    ASSERT_EQ(child->center().x, 10.0);

    ui::animate(1.0, 0.0, AnimationOptions::curveLinear, [&] {
        leading->setConstant(60);
        view->layoutIfNeeded();
    });
    EXPECT_EQ(child->center().x, 70.0);
    driver.advance(0.5);
    EXPECT_NEAR(child->presentationCenter().x, 40.0, 1e-6);
}

TEST_F(AnimationTests, ViewGoingAwayEndsNothingElse) {
    bool completed = false;
    {
        auto doomed = ui::View::create({0, 0, 10, 10});
        ui::animate(0.5, [&] { doomed->setAlpha(0); }, [&](bool finished) { completed = finished; });
    }
    driver.advance(0.5);
    EXPECT_TRUE(completed);
    EXPECT_EQ(ui::AnimationEngine::shared().driverCount(), 0U);
}

} // namespace
