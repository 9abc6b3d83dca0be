/*
 * Tests for PropertyAnimator. Each test builds an animator whose block sets model values, then
 * drives it in one of three ways: scrubbing fractionComplete, starting it and advancing the
 * fixture's driver clock, or pausing, stopping and finishing it. It then checks the model and
 * presented values and the completion position. BlurView and TintedView supply properties of their
 * own, so scrubbing is checked beyond the built-in view values. Blocks run only once the animator
 * becomes active, through setFractionComplete or startAnimation.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "AnimationTestSupport.h"
#include "ui/AnimatableColor.h"
#include "ui/AnimatableScalar.h"
#include "ui/AnimationEngine.h"
#include "ui/PropertyAnimator.h"
#include "ui/Window.h"

namespace {

using ui::AnimatingPosition;
using ui::AnimatingState;
using ui::PropertyAnimator;
using ui::TimingCurve;

// What a visual-effect view does with its blur amount.
class BlurView : public ui::View {
public:
    static std::shared_ptr<BlurView> create() { return std::shared_ptr<BlurView>(new BlurView()); }
    // Setting through amount_ with *this lets a running animator interpolate the presented value.
    // amount() returns the model value, which the block changes at once, and shownAmount() returns
    // what is presented at the current fraction.
    void setAmount(double amount) { amount_.set(*this, amount); }
    double amount() const { return amount_.value(); }
    double shownAmount() const { return amount_.presented(*this); }

private:
    // It starts at 0.0 and the test animates it to 1.0, so the presented amount equals the
    // scrubbed fraction exactly.
    ui::AnimatableScalar amount_{"visualEffect.amount", 0.0};
};

// A subclass colour: what a gradient stop does.
class TintedView : public ui::View {
public:
    static std::shared_ptr<TintedView> create() { return std::shared_ptr<TintedView>(new TintedView()); }
    void setStop(gfx::Color color) { stop_.set(*this, color); }
    gfx::Color shownStop() const { return stop_.presented(*this); }

private:
    // It runs from black to white, so at fraction 0.5 the green channel is 0 + 0.5 × (1 − 0) =
    // 0.5.
    ui::AnimatableColor stop_{"gradient.stop", gfx::Color::black()};
};

// AnimationFixture supplies the driver, view and elapsed() used by the tests below.
class PropertyAnimatorTests : public ::testing::Test, public ui::testing::AnimationFixture {};

TEST_F(PropertyAnimatorTests, PausedAnimatorScrubsTheBlurAmount) {
    auto blur = BlurView::create();
    auto animator = PropertyAnimator::create(1.0, TimingCurve::linear(), [&] { blur->setAmount(1.0); });
    // Without this the animator would complete on reaching 1.0, and the loop could not scrub back
    // to 0.3 afterwards.
    animator->setPausesOnCompletion(true);
    EXPECT_EQ(blur->amount(), 0.0) << "blocks wait for the animator to become active";

    // The order checks scrubbing in both directions and through both ends, including a return from
    // 1.0 to 0.3.
    for (const double fraction : {0.3, 0.0, 1.0, 0.3}) {
        animator->setFractionComplete(fraction);
        EXPECT_NEAR(blur->shownAmount(), fraction, 1e-12) << fraction;
    }
    // The first scrub ran the block, so the model already holds the end value while the
    // presentation follows the fraction.
    EXPECT_EQ(blur->amount(), 1.0);
    EXPECT_EQ(animator->state(), AnimatingState::active);
    EXPECT_FALSE(animator->isRunning());
    // The animator was scrubbed but never started, so two seconds of driver time leave it at 0.3
    // and the engine does not tick.
    driver.advance(2.0);
    EXPECT_NEAR(blur->shownAmount(), 0.3, 1e-12) << "time does not move a paused animator";
    EXPECT_FALSE(ui::AnimationEngine::shared().isTicking());
}

TEST_F(PropertyAnimatorTests, SubclassColoursAnimateAndRedrawTheirView) {
    auto window = ui::Window::create({100, 100}, 1.0);
    auto tinted = TintedView::create();
    tinted->setFrame({0, 0, 10, 10});
    window->addSubview(tinted);
    auto animator = PropertyAnimator::create(1.0, TimingCurve::linear(), [&] { tinted->setStop(gfx::Color::white()); });
    // Scrubbing to 0.0 activates the animator and runs the block before the render. The render
    // then clears needsDisplay, so the later check sees only the redraw mark caused by scrubbing.
    animator->setFractionComplete(0.0);
    window->renderIfNeeded();
    ASSERT_FALSE(tinted->needsDisplay());
    animator->setFractionComplete(0.5);
    EXPECT_NEAR(tinted->shownStop().greenComponent(), 0.5, 1e-9);
    EXPECT_TRUE(tinted->needsDisplay()) << "a presented subclass value is drawn by draw";
    // Stopping without finishing leaves the block's model colour white in place, rather than the
    // half-way grey that was presented.
    animator->stopAnimation(ui::StopBehavior::withoutFinishing);
    EXPECT_EQ(tinted->shownStop(), gfx::Color::white()) << "only built-in values are written back; the model stays";
}

TEST_F(PropertyAnimatorTests, ScrubbingAppliesToEveryPropertyItAnimates) {
    auto animator = PropertyAnimator::create(1.0, TimingCurve::easeIn(), [&] {
        view->setAlpha(0.0);
        view->setCenter({150, 50});
    });
    // Alpha 1 → 0 at half is 0.5. Centre x is 100, half-way to 150, which means the fixture view's
    // centre starts at x 50.
    animator->setFractionComplete(0.5);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-12) << "scrubbing is linear whatever the curve";
    EXPECT_NEAR(view->presentationCenter().x, 100.0, 1e-9);
}

TEST_F(PropertyAnimatorTests, RunningAnimatorKeepsItselfAlive) {
    std::optional<AnimatingPosition> ended;
    std::weak_ptr<PropertyAnimator> weak;
    {
        // The block scope ends before time advances, dropping the only local owner. weak shows
        // whether a started animator keeps itself alive until it ends.
        auto animator = PropertyAnimator::create(0.5, TimingCurve::linear(), [&] { view->setAlpha(0.0); });
        animator->addCompletion([&](AnimatingPosition position) { ended = position; });
        animator->startAnimation();
        weak = animator;
    }
    // 0.25 s of a 0.5 s linear run is half-way, so alpha 1 → 0 is presented at 0.5.
    driver.advance(0.25);
    EXPECT_FALSE(weak.expired());
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-6);
    driver.advance(0.25);
    EXPECT_EQ(ended, AnimatingPosition::end);
    EXPECT_TRUE(weak.expired()) << "released once it ended";
}

TEST_F(PropertyAnimatorTests, PauseHoldsAndResumeFinishesTheRemainingTime) {
    double endedAt = -1;
    auto animator = PropertyAnimator::create(1.0, TimingCurve::linear(), [&] { view->setAlpha(0.0); });
    animator->addCompletion([&](AnimatingPosition) { endedAt = elapsed(); });
    animator->startAnimation();
    // Paused at 0.25 s of 1.0 s, the fraction is 0.25. The next 0.5 s changes nothing, so alpha
    // stays at 1 − 0.25 = 0.75.
    driver.advance(0.25);
    animator->pauseAnimation();
    EXPECT_NEAR(animator->fractionComplete(), 0.25, 1e-6);
    driver.advance(0.5);
    EXPECT_NEAR(view->presentationAlpha(), 0.75, 1e-6);
    // Resuming runs the remaining 0.75 s, so completion fires at 0.25 + 0.5 + 0.75 = 1.5.
    animator->startAnimation();
    EXPECT_TRUE(animator->isRunning());
    driver.advance(0.75);
    EXPECT_NEAR(endedAt, 1.5, ui::testing::endTolerance);
    EXPECT_EQ(animator->state(), AnimatingState::inactive);
}

TEST_F(PropertyAnimatorTests, StopLeavesTheViewsWhereTheyAre) {
    struct Case {
        const char* name;
        ui::StopBehavior behavior;
        // When set, the animator is expected to be stopped and this position is passed to
        // finishAnimation. model and completion are the expected alpha and the position reported
        // to completions.
        std::optional<AnimatingPosition> finishAt;
        double model;
        std::optional<AnimatingPosition> completion;
    };
    // Stopping at 0.5 s writes the presented 0.5 into the model in every case. Finishing then sets
    // 1.0 at the start, 0.0 at the end, or keeps 0.5 at current. Stopping without finishing
    // reports no completion.
    const std::vector<Case> cases{
        {"without finishing", ui::StopBehavior::withoutFinishing, std::nullopt, 0.5, std::nullopt},
        {"finished at the start", ui::StopBehavior::awaitFinish, AnimatingPosition::start, 1.0, AnimatingPosition::start},
        {"finished at the end", ui::StopBehavior::awaitFinish, AnimatingPosition::end, 0.0, AnimatingPosition::end},
        {"finished where it is", ui::StopBehavior::awaitFinish, AnimatingPosition::current, 0.5, AnimatingPosition::current},
    };
    for (const Case& c : cases) {
        // Each case resets alpha, because the previous case leaves it at 0.5, 1.0 or 0.0.
        view->setAlpha(1.0);
        std::optional<AnimatingPosition> completed;
        auto animator = PropertyAnimator::create(1.0, TimingCurve::linear(), [&] { view->setAlpha(0.0); });
        animator->addCompletion([&](AnimatingPosition position) { completed = position; });
        animator->startAnimation();
        driver.advance(0.5);
        animator->stopAnimation(c.behavior);
        EXPECT_NEAR(view->alpha(), 0.5, 1e-6) << c.name;
        if (c.finishAt) {
            EXPECT_EQ(animator->state(), AnimatingState::stopped) << c.name;
            animator->finishAnimation(*c.finishAt);
        }
        EXPECT_NEAR(view->alpha(), c.model, 1e-6) << c.name;
        EXPECT_NEAR(view->presentationAlpha(), c.model, 1e-6) << c.name;
        EXPECT_EQ(completed, c.completion) << c.name;
        EXPECT_EQ(animator->state(), AnimatingState::inactive) << c.name;
        // Advancing past the whole duration shows that no completion arrives late.
        driver.advance(1.0);
        EXPECT_EQ(completed, c.completion) << c.name << ": nothing more later";
    }
}

TEST_F(PropertyAnimatorTests, PausesOnCompletionInsteadOfCompleting) {
    bool completed = false;
    auto animator = PropertyAnimator::create(0.5, TimingCurve::linear(), [&] { view->setAlpha(0.0); });
    animator->setPausesOnCompletion(true);
    animator->addCompletion([&](AnimatingPosition) { completed = true; });
    animator->startAnimation();
    // 1.0 s is past the 0.5 s duration. Pausing on completion holds the animator active at
    // fraction 1.0, not running and without calling completions.
    driver.advance(1.0);
    EXPECT_FALSE(completed);
    EXPECT_EQ(animator->state(), AnimatingState::active);
    EXPECT_FALSE(animator->isRunning());
    EXPECT_EQ(animator->fractionComplete(), 1.0);
    animator->setFractionComplete(0.5);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-12) << "scrubbable back";
}

TEST_F(PropertyAnimatorTests, AnimationsAddedWhileRunningEndWithTheAnimator) {
    double endedAt = -1;
    auto animator = PropertyAnimator::create(1.0, TimingCurve::linear(), [&] { view->setAlpha(0.0); });
    animator->addCompletion([&](AnimatingPosition) { endedAt = elapsed(); });
    animator->startAnimation();
    driver.advance(0.5);
    // Added at 0.5 s, the corner radius runs over the remaining 0.5 s: 0 → 5 at 0.75 s and 10 at
    // 1.0 s. The animator still ends at its original 1.0 s.
    animator->addAnimations([&] { view->setCornerRadius(10); });
    EXPECT_EQ(view->presentationCornerRadius(), 0.0);
    driver.advance(0.25);
    EXPECT_NEAR(view->presentationCornerRadius(), 5.0, 1e-6);
    driver.advance(0.25);
    EXPECT_EQ(view->presentationCornerRadius(), 10.0);
    EXPECT_NEAR(endedAt, 1.0, ui::testing::endTolerance);
}

TEST_F(PropertyAnimatorTests, StartAfterDelayRunsTheBlocksAtOnce) {
    auto animator = PropertyAnimator::create(0.2, TimingCurve::linear(), [&] { view->setAlpha(0.0); });
    // The block runs at once, so the model alpha is 0 immediately. The presentation holds at 1
    // through the 0.35 s delay, then reaches 0.5 after 0.1 s of the 0.2 s run.
    animator->startAnimation(0.35);
    EXPECT_EQ(view->alpha(), 0.0);
    driver.advance(0.35);
    EXPECT_EQ(view->presentationAlpha(), 1.0);
    driver.advance(0.1);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-6);
}

} // namespace
