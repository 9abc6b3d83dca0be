#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ViewsTestSupport.h"
#include "dispatch/Queue.h"
#include "graphics/ImageContext.h"
#include "ui/PropertyAnimator.h"
#include "ui/Snapshot.h"
#include "ui/VisualEffectView.h"
#include "ui/Window.h"

namespace {

using ui::VisualEffectView;

class VisualEffectTest : public ::testing::Test {
protected:
    struct Scene {
        std::shared_ptr<ui::View> behind;
        std::shared_ptr<VisualEffectView> panel;
        std::shared_ptr<ui::View> inFront;
    };

    /// A black view on white on the left, the panel over their edge and a red strip in front of it.
    static Scene addScene(ui::Window& window) {
        window.setBackgroundColor(gfx::Color::white());
        Scene scene{ui::View::create({0, 0, 160, 480}),
                    VisualEffectView::create(gfx::BlurStyle::light, {60, 100, 200, 100}),
                    ui::View::create({150, 0, 20, 480})};
        scene.behind->setBackgroundColor(gfx::Color::black());
        window.addSubview(scene.behind);
        window.addSubview(scene.panel);
        // In front of the panel: never part of its backdrop.
        scene.inFront->setBackgroundColor(gfx::Color::red());
        window.addSubview(scene.inFront);
        return scene;
    }

    void SetUp() override {
        Scene scene = addScene(*harness.window);
        behind = scene.behind;
        panel = scene.panel;
        inFront = scene.inFront;
    }

    /// Waits for the effects a panel prepares on the pool.
    void waitForThePool() {
        ASSERT_TRUE(harness.driver.runUntil([] { return dispatch::globalWorkInFlight() == 0; }, 60));
    }

    /// The brightness drawn 15 points left of the black/white edge, inside the panel.
    double brightnessNearTheEdge() {
        const auto frame = harness.window->renderIfNeeded();
        EXPECT_TRUE(frame);
        return frame ? frame->image.pixelAt(145 * 2, 150 * 2).greenComponent() : -1.0;
    }

    views_test::Harness harness;
    std::shared_ptr<ui::View> behind;
    std::shared_ptr<ui::View> inFront;
    std::shared_ptr<VisualEffectView> panel;
};

TEST_F(VisualEffectTest, ScrubbingTheAmountChangesTheDrawnBlur) {
    std::vector<double> seen;
    for (double amount : {0.0, 0.25, 0.5, 1.0}) {
        panel->setEffectAmount(amount);
        seen.push_back(brightnessNearTheEdge());
    }
    EXPECT_EQ(seen[0], 0.0) << "no effect shows the backdrop as it is";
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GT(seen[i], seen[i - 1] + 0.02) << "amount step " << i;
    }
    EXPECT_FALSE(harness.window->renderIfNeeded()) << "nothing changed, nothing drawn";
}

// The background's blur: a panel without effect, and a paused linear animator that gives it the dark one.
TEST_F(VisualEffectTest, PausedAnimatorScrubsTheDrawnBlur) {
    panel->setStyle(gfx::BlurStyle::none);
    auto animator = ui::PropertyAnimator::create(1.0, ui::TimingCurve::linear(),
                                                 [&] { panel->setStyle(gfx::BlurStyle::dark); });
    animator->setPausesOnCompletion(true);
    animator->setFractionComplete(0.3);
    const auto frame = harness.window->renderIfNeeded();
    ASSERT_TRUE(frame);

    // What lies behind the panel, in its own space: white, with the black view on its left 100 points.
    gfx::ImageContext backdrop({200, 100}, {.scale = 2.0});
    backdrop.canvas().fillRect({0, 0, 200, 100}, gfx::Color::white());
    backdrop.canvas().fillRect({0, 0, 100, 100}, gfx::Color::black());
    const gfx::Image expected = gfx::VisualEffect::apply(backdrop.image(), gfx::BlurStyle::dark, 0.3);
    const gfx::Image full = gfx::VisualEffect::apply(backdrop.image(), gfx::BlurStyle::dark, 1.0);
    for (const double x : {20.0, 40.0, 85.0, 130.0}) { // the red view in front covers 90...110
        const gfx::Color drawn = frame->image.pixelAt(static_cast<int>((60 + x) * 2), 150 * 2);
        const gfx::Color want = expected.pixelAt(static_cast<int>(x * 2), 50 * 2);
        EXPECT_NEAR(drawn.greenComponent(), want.greenComponent(), 1.5 / 255) << x;
        EXPECT_NEAR(drawn.redComponent(), want.redComponent(), 1.5 / 255) << x;
    }
    const double atFull = full.pixelAt(85 * 2, 50 * 2).greenComponent();
    EXPECT_GT(std::abs(frame->image.pixelAt(145 * 2, 150 * 2).greenComponent() - atFull), 0.05)
        << "30 % is not the whole blur";

    animator->setFractionComplete(1.0);
    EXPECT_NEAR(brightnessNearTheEdge(), atFull, 1.5 / 255) << "a scrub redraws the panel";
}

// Effects worked out ahead from the kept backdrop are drawn as a panel that never prepared draws them, and
// a backdrop changed after preparing is blurred anew, not taken from what was prepared.
TEST_F(VisualEffectTest, PreparedEffectsDrawAsFreshOnesUntilTheBackdropChanges) {
    const auto other = ui::Window::create(harness.window->bounds().size, harness.window->scale());
    const Scene fresh = addScene(*other);
    const auto drawnAlike = [&](double amount) {
        panel->setEffectAmount(amount);
        fresh.panel->setEffectAmount(amount);
        const auto prepared = harness.window->renderIfNeeded();
        const auto unprepared = other->renderIfNeeded();
        return prepared && unprepared &&
               std::ranges::equal(prepared->image.pixels(), unprepared->image.pixels());
    };
    const std::vector<double> amounts{0.25, 0.5, 0.75};
    panel->setEffectAmount(0);
    harness.window->renderIfNeeded();
    panel->prepareEffects(gfx::BlurStyle::light, amounts);
    waitForThePool();
    for (const double amount : amounts) {
        EXPECT_TRUE(drawnAlike(amount)) << amount;
    }

    panel->setEffectAmount(0);
    fresh.panel->setEffectAmount(0);
    harness.window->renderIfNeeded();
    panel->prepareEffects(gfx::BlurStyle::light, {0.5});
    waitForThePool();
    behind->setBackgroundColor(gfx::Color::blue());
    fresh.behind->setBackgroundColor(gfx::Color::blue());
    EXPECT_TRUE(drawnAlike(0.5)) << "the new backdrop";
}

TEST_F(VisualEffectTest, APanelPreparesOnlyWhileItShowsNoEffectAndItsWorkOutlivesNoPanel) {
    // Showing the effect already, or outside a window: nothing to prepare.
    harness.window->renderIfNeeded();
    panel->prepareEffects(gfx::BlurStyle::light, {0.5});
    const auto alone = VisualEffectView::create(gfx::BlurStyle::none, {0, 0, 100, 100});
    alone->prepareEffects(gfx::BlurStyle::dark, {0.5});
    EXPECT_EQ(dispatch::globalWorkInFlight(), 0U);

    // A panel gone before its work ran: what is left of it is skipped.
    panel->setEffectAmount(0);
    harness.window->renderIfNeeded();
    panel->prepareEffects(gfx::BlurStyle::dark, {0.1, 0.2, 0.3, 0.4, 0.6, 0.7, 0.8, 0.9});
    std::weak_ptr<VisualEffectView> weak = panel;
    panel->removeFromSuperview();
    panel.reset();
    EXPECT_TRUE(weak.expired());
    waitForThePool();
}

TEST_F(VisualEffectTest, ChangesBehindThePanelRedrawItAndChangesInFrontDoNot) {
    const double before = brightnessNearTheEdge();
    const auto drawn = harness.window->renderer().totals().drawCalls;

    inFront->setBackgroundColor(gfx::Color::green());
    harness.window->renderIfNeeded();
    EXPECT_EQ(harness.window->renderer().totals().drawCalls, drawn) << "in front: the blur is kept";

    behind->setBackgroundColor(gfx::Color::white());
    const double after = brightnessNearTheEdge();
    EXPECT_EQ(harness.window->renderer().totals().drawCalls, drawn + 1);
    EXPECT_GT(after, before + 0.1) << "the blur shows the new backdrop";

    behind->setCenter({-200, 240});
    brightnessNearTheEdge();
    EXPECT_EQ(harness.window->renderer().totals().drawCalls, drawn + 2) << "a view moving away from behind it";
}

TEST_F(VisualEffectTest, TheBlurIsKeptUntilItsInputsChange) {
    brightnessNearTheEdge();
    const auto drawn = harness.window->renderer().totals().drawCalls;
    panel->setEffectAmount(1.0); // unchanged
    panel->setNeedsLayout();
    harness.window->renderIfNeeded();
    EXPECT_EQ(harness.window->renderer().totals().drawCalls, drawn);
    panel->setStyle(gfx::BlurStyle::dark);
    const double darkened = brightnessNearTheEdge();
    EXPECT_EQ(harness.window->renderer().totals().drawCalls, drawn + 1);
    EXPECT_LT(darkened, 0.5);
}

// A dragged amount blurs the backdrop kept from the last frame again; a frame that changes the amount
// and something behind the panel shows the new backdrop, not the kept one.
TEST_F(VisualEffectTest, AScrubbedAmountBlursTheKeptBackdropUntilItChanges) {
    std::vector<double> seen{brightnessNearTheEdge()};
    for (const double amount : {0.95, 0.9, 0.85}) {
        panel->setEffectAmount(amount);
        seen.push_back(brightnessNearTheEdge());
        EXPECT_LT(seen.back(), seen[seen.size() - 2]) << "amount " << amount;
    }
    behind->setBackgroundColor(gfx::Color::white());
    panel->setEffectAmount(0.8);
    EXPECT_GT(brightnessNearTheEdge(), 0.9) << "the blur shows the new backdrop";
    behind->setBackgroundColor(gfx::Color::black());
    panel->setEffectAmount(0.85);
    EXPECT_NEAR(brightnessNearTheEdge(), seen.back(), 1.0 / 255) << "and the old one again";
}

// Where the panel's pixels end inside one of the blur's small pixels at the window's edge, the blur still
// reads the picture there, not the nothing beyond it: the panel is as dark at its edge as inside.
TEST_F(VisualEffectTest, APanelEndingInsideASmallPixelStaysOpaqueToItsEdge) {
    panel->setStyle(gfx::BlurStyle::dark);
    panel->setFrame({3, 5, 317, 475}); // 634 x 950 pixels, blurred at a quarter a side
    const auto frame = harness.window->renderIfNeeded();
    ASSERT_TRUE(frame);
    const double inside = frame->image.pixelAt(600, 600).greenComponent();
    EXPECT_LT(inside, 0.7);
    EXPECT_NEAR(frame->image.pixelAt(639, 600).greenComponent(), inside, 2.0 / 255);
    EXPECT_NEAR(frame->image.pixelAt(600, 959).greenComponent(), inside, 2.0 / 255);
    EXPECT_NEAR(frame->image.pixelAt(639, 959).greenComponent(), inside, 2.0 / 255);
}

TEST_F(VisualEffectTest, AmountIsAnAnimatableScalarAndIsClamped) {
    panel->setEffectAmount(3.0);
    EXPECT_EQ(panel->effectAmount(), 1.0);
    ui::PresentationOverrides overrides;
    overrides.scalars[std::string(VisualEffectView::effectAmountKey)] = 0.3;
    panel->setPresentationOverrides(overrides);
    EXPECT_EQ(panel->presentationEffectAmount(), 0.3);
    EXPECT_EQ(panel->effectAmount(), 1.0);
}

TEST_F(VisualEffectTest, ContentViewFillsThePanelAndPassesTouchesToIt) {
    harness.settle();
    EXPECT_EQ(panel->contentView()->frame(), panel->bounds());
    EXPECT_EQ(panel->contentView()->nextResponder().get(), static_cast<ui::Responder*>(panel.get()));
}

} // namespace

// The background's blur view is scaled by 10 about its centre so that its blurred edges lie far off
// screen; what shows must still be the backdrop blurred in screen points, as the untransformed panel shows it.
TEST(VisualEffectUnderTransform, AScaledPanelBlursItsBackdropInScreenTerms) {
    const auto drawn = [](bool scaled) {
        views_test::Harness harness;
        harness.window->setBackgroundColor(gfx::Color::white());
        auto dark = ui::View::create({0, 0, 160, 480});
        dark->setBackgroundColor(gfx::Color::black());
        harness.window->addSubview(dark);
        auto panel = VisualEffectView::create(gfx::BlurStyle::dark, {0, 0, 320, 480});
        if (scaled) {
            panel->setTransform(gfx::AffineTransform::scale(10, 10));
        }
        harness.window->addSubview(panel);
        auto frame = harness.window->renderIfNeeded();
        EXPECT_TRUE(frame);
        return frame ? frame->image : gfx::Image();
    };
    const gfx::Image plain = drawn(false);
    const gfx::Image scaled = drawn(true);
    ASSERT_FALSE(scaled.isEmpty());
    for (const double x : {20.0, 130.0, 150.0, 160.0, 170.0, 190.0, 300.0}) {
        const int px = static_cast<int>(x * 2);
        EXPECT_NEAR(scaled.pixelAt(px, 240 * 2).greenComponent(), plain.pixelAt(px, 240 * 2).greenComponent(), 3.0 / 255) << x;
    }
    EXPECT_LT(plain.pixelAt(150 * 2, 480).greenComponent(), plain.pixelAt(170 * 2, 480).greenComponent());
}

// A panel moving over a backdrop that does not change takes each place's pixels from one drawing of the
// whole backdrop: they must be the pixels drawing the panel there from scratch gives, and a change behind
// it in the middle of the motion must show at once.
TEST(VisualEffectInMotion, AMovingPanelShowsWhatDrawingItThereFreshShows) {
    struct Place {
        const char* what;
        gfx::Point centre;
        gfx::Color behind;
    };
    const std::vector<Place> places = {
        {"first move", {150, 140}, gfx::Color::black()},
        {"still moving", {141.5, 152}, gfx::Color::black()},
        {"a change behind it", {130, 170}, gfx::Color::rgb(0.2, 0.6, 0.9)},
        {"moving again", {120, 180}, gfx::Color::rgb(0.2, 0.6, 0.9)},
    };
    struct Scene {
        std::shared_ptr<ui::Window> window = ui::Window::create({320, 480}, 2.0);
        std::shared_ptr<ui::View> behind = ui::View::create({0, 0, 160, 480});
        std::shared_ptr<ui::View> band = ui::View::create({0, 150, 320, 25});
        std::shared_ptr<VisualEffectView> panel = VisualEffectView::create(gfx::BlurStyle::dark, {60, 100, 200, 100});

        Scene(gfx::Point centre, gfx::Color colour) {
            window->setBackgroundColor(gfx::Color::white());
            behind->setBackgroundColor(colour);
            window->addSubview(behind);
            band->setBackgroundColor(gfx::Color::rgb(0.9, 0.3, 0.1));
            window->addSubview(band);
            panel->setCenter(centre);
            window->addSubview(panel);
        }
        gfx::Image frame() {
            const auto rendered = window->renderIfNeeded();
            EXPECT_TRUE(rendered);
            return rendered ? rendered->image : gfx::Image();
        }
    };
    Scene moving({160, 150}, gfx::Color::black());
    moving.frame();
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        moving.behind->setBackgroundColor(place.behind);
        moving.panel->setCenter(place.centre);
        const gfx::Image shown = moving.frame();
        Scene fresh(place.centre, place.behind);
        const gfx::Image expected = fresh.frame();
        ASSERT_EQ(shown.pixels().size(), expected.pixels().size());
        EXPECT_TRUE(std::ranges::equal(shown.pixels(), expected.pixels()));
    }
}

namespace {

// A panel without effect over the whole window, magnified as the background's is: it draws nothing, so
// nothing is drawn for it, until a style gives it a backdrop to blur.
TEST(VisualEffectUnderTransform, APanelWithoutEffectDrawsNothingUntilItHasOne) {
    auto window = ui::Window::create({160, 120}, 2.0);
    window->setBackgroundColor(gfx::Color::white());
    auto dark = ui::View::create({0, 0, 80, 120});
    dark->setBackgroundColor(gfx::Color::black());
    window->addSubview(dark);
    auto panel = VisualEffectView::create(gfx::BlurStyle::none, {0, 0, 160, 120});
    panel->setTransform(gfx::AffineTransform::scale(10, 10));
    window->addSubview(panel);
    const auto frame = [&] {
        const std::optional<ui::WindowFrame> drawn = window->renderIfNeeded();
        EXPECT_TRUE(drawn);
        return drawn ? drawn->image : gfx::Image();
    };
    const gfx::Image plain = frame();
    EXPECT_EQ(window->renderer().lastPass().drawCalls, 0u);
    EXPECT_EQ(plain.pixelAt(70 * 2, 60 * 2), gfx::Color::black());
    EXPECT_EQ(plain.pixelAt(90 * 2, 60 * 2), gfx::Color::white());
    dark->setFrame({0, 0, 60, 120});
    const gfx::Image moved = frame();
    EXPECT_EQ(window->renderer().lastPass().drawCalls, 0u) << "nor when what lies behind it changes";
    EXPECT_EQ(moved.pixelAt(70 * 2, 60 * 2), gfx::Color::white());
    panel->setStyle(gfx::BlurStyle::light);
    const gfx::Image blurred = frame();
    EXPECT_GT(blurred.pixelAt(58 * 2, 60 * 2).greenComponent(), 0.05) << "the light blur shows";
    const gfx::Image fresh = ui::snapshot(*window, {.scale = 2});
    EXPECT_EQ(blurred.pixelAt(58 * 2, 60 * 2), fresh.pixelAt(58 * 2, 60 * 2));
}

} // namespace
