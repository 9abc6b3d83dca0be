/*
 * Drives a BackgroundViewController that is instantiated from a storyboard scene registered in the
 * test and shown in a 393 × 852 window at scale 1, with time and the main queue controlled by
 * dispatch::TestDriver. The tests check how the scene stacks its layers and resizes its gradient,
 * and how setBlur and the stepped animateBlur move the blur animator's fraction. They also cover
 * the brightness overlay colour, the parallax motion effects, and the fade of the uniform tint.
 * Rendered window frames are compared with gfx::VisualEffect applied directly to the picture, and
 * with the frames of a second controller that never prepared its blurs.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "dispatch/Queue.h"
#include "dispatch/TestDriver.h"
#include "graphics/Blur.h"
#include "graphics/ImageContext.h"
#include "ui/GradientView.h"
#include "ui/InterpolatingMotionEffect.h"
#include "ui/MotionEffectGroup.h"
#include "ui/Storyboard.h"
#include "ui/Window.h"

#include "backgrounds/BackgroundViewController.h"

namespace {

using vayuna::BackgroundViewController;

class BackgroundController : public ::testing::Test {
protected:
    BackgroundController() {
        // The storyboard must be registered before shownIn instantiates from it. Because driver
        // and window are declared before controller, both exist by the time the controller is
        // shown here.
        ui::Storyboard::registerStoryboard(
            "BackgroundTests", "background",
            {{"background", ui::Scene::of<BackgroundViewController>(vayuna::buildBackgroundScene)}});
        controller = shownIn(*window);
    }

    static std::shared_ptr<BackgroundViewController> shownIn(ui::Window& shown) {
        // The static cast relies on the "background" scene being registered for
        // BackgroundViewController just above.
        auto made = std::static_pointer_cast<BackgroundViewController>(
            ui::Storyboard::named("BackgroundTests")->instantiateViewController("background"));
        shown.addSubview(made->view());
        // Laying out at once gives the views their window-sized frames before any test reads them.
        shown.layoutIfNeeded();
        return made;
    }

    /// White with a black left half, the size of the window.
    static gfx::Image halvedPicture() {
        // Same size as the window at scale 1, so each image pixel is one screen point. Black
        // covers x 0 to 195 and white starts at x 196.
        gfx::ImageContext context({393, 852}, {.scale = 1.0, .opaque = true});
        context.canvas().fillRect({0, 0, 393, 852}, gfx::Color::white());
        context.canvas().fillRect({0, 0, 196, 852}, gfx::Color::black());
        return context.image();
    }

    // Only GradientView subviews are collected, so a count of one after a resize shows that the
    // old gradient did not linger next to the new one.
    static std::vector<std::shared_ptr<ui::GradientView>> gradients(const ui::View& tint) {
        std::vector<std::shared_ptr<ui::GradientView>> found;
        for (const auto& view : tint.subviews()) {
            if (auto gradient = std::dynamic_pointer_cast<ui::GradientView>(view)) {
                found.push_back(gradient);
            }
        }
        return found;
    }

    dispatch::TestDriver driver;
    std::shared_ptr<ui::Window> window = ui::Window::create({393, 852}, 1.0);
    std::shared_ptr<BackgroundViewController> controller;
};

TEST_F(BackgroundController, TheSceneStacksTheLayersAndTheGradientFollowsTheSize) {
    const auto root = controller->view();
    EXPECT_EQ(root->frame().size, gfx::Size(393, 852));
    const auto container = controller->backgroundContainer();
    ASSERT_TRUE(container && controller->backgroundImage() && controller->gradientTint() &&
                controller->uniformTint());
    // The container holds exactly two layers, blur first and brightness on top, and each is scaled
    // 10× with bounds equal to the window's size.
    ASSERT_EQ(container->subviews().size(), 2u);
    EXPECT_EQ(container->subviews()[0], controller->backgroundBlur());
    EXPECT_EQ(container->subviews()[1], controller->backgroundBrightness());
    for (const auto& layer : container->subviews()) {
        EXPECT_EQ(layer->transform(), gfx::AffineTransform::scale(10, 10));
        EXPECT_EQ(layer->bounds().size, gfx::Size(393, 852));
    }
    EXPECT_EQ(controller->backgroundBlur()->style(), gfx::BlurStyle::none)
        << "no blur until the animator is scrubbed";

    auto shades = gradients(*controller->gradientTint());
    ASSERT_EQ(shades.size(), 1u);
    EXPECT_EQ(shades[0]->frame(), gfx::Rect(0, 0, 393, 852));
    EXPECT_EQ(shades[0]->gradient().colors.back(), gfx::Color::black().withAlphaComponent(0.22));

    // Swapping width and height must leave a single gradient resized to 852 × 393.
    controller->transitionToSize({852, 393});
    shades = gradients(*controller->gradientTint());
    ASSERT_EQ(shades.size(), 1u) << "no older gradient remains";
    EXPECT_EQ(shades[0]->frame(), gfx::Rect(0, 0, 852, 393));

    int resets = 0;
    // resetBackground is expected to call the installed handler exactly once.
    controller->setResetBackgroundHandler([&] { ++resets; });
    controller->resetBackground();
    EXPECT_EQ(resets, 1);
}

TEST_F(BackgroundController, BlurIsHalfTheSliderOrStepsEverySixtyFourthOfASecond) {
    const auto fraction = [&] { return controller->blurAnimator()->fractionComplete(); };
    // setBlur puts the animator at half the slider's value, so 1.0 shows as 0.5.
    controller->setBlur(1.0);
    EXPECT_DOUBLE_EQ(fraction(), 0.5);
    EXPECT_EQ(controller->backgroundBlur()->style(), gfx::BlurStyle::dark);
    EXPECT_DOUBLE_EQ(controller->backgroundBlur()->presentationEffectAmount(), 0.5);
    controller->setBlur(0);

    // animateBlur steps 1/16 of the target every 1/64 s, and the first step is taken as soon as
    // the main queue runs. After seven more intervals, eight steps give 0.125 × 8 / 16.
    controller->animateBlur(0.125);
    EXPECT_TRUE(controller->blurAnimationInProgress());
    driver.runPending();
    EXPECT_DOUBLE_EQ(fraction(), 0.125 / 16) << "the first step at once";
    driver.advance(7.0 / 64);
    EXPECT_DOUBLE_EQ(fraction(), 0.125 * 8 / 16);
    // Both calls arrive while the animation is still running. The test expects the fraction to
    // finish at 0.125, so neither call may take effect.
    controller->animateBlur(1.0);
    controller->setBlur(1.0);
    driver.advance(8.0 / 64);
    EXPECT_DOUBLE_EQ(fraction(), 0.125) << "ends at the target, not half of it; later calls were ignored";
    EXPECT_FALSE(controller->blurAnimationInProgress());

    // Falling from what shows: 17 steps over 16/64 s.
    controller->animateBlur(0);
    // Falling from 0.125 follows the same steps downward: halfway after 8/64 s, and zero with the
    // animation finished after 16/64 s.
    driver.advance(8.0 / 64);
    EXPECT_DOUBLE_EQ(fraction(), 0.125 * 8 / 16);
    EXPECT_TRUE(controller->blurAnimationInProgress());
    driver.advance(8.0 / 64);
    EXPECT_DOUBLE_EQ(fraction(), 0.0);
    EXPECT_FALSE(controller->blurAnimationInProgress());

    // A blur step that comes after the controller is gone does nothing.
    controller->animateBlur(0.5);
    // The window holds the controller's view, so the view is removed before the last strong
    // reference is dropped. A blur step still pending after that must not keep the controller
    // alive.
    std::weak_ptr<BackgroundViewController> weak = controller;
    controller->view()->removeFromSuperview();
    controller.reset();
    driver.advance(1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(BackgroundController, BrightnessLaysWhiteOrBlackOverThePicture) {
    struct Case {
        double setting;
        gfx::Color colour;
        double alpha;
    };
    // The expected alphas follow black at (0.8 − s) × 0.625 below 0.8 and white at (s − 0.8) × 0.5
    // above it. For example 0.6 gives 0.2 × 0.625 = 0.125, and 1.0 gives 0.2 × 0.5 = 0.1.
    const Case cases[] = {
        {0.8, gfx::Color::white(), 0.0},   {0.7999, gfx::Color::black(), 0.0000625},
        {0.0, gfx::Color::black(), 0.5},   {1.0, gfx::Color::white(), 0.1},
        {0.6, gfx::Color::black(), 0.125},
    };
    for (const auto& c : cases) {
        controller->setBrightness(c.setting);
        const auto shown = controller->backgroundBrightness()->backgroundColor();
        ASSERT_TRUE(shown);
        // Comparing only the red component is enough to tell white from black.
        EXPECT_EQ(shown->redComponent(), c.colour.redComponent()) << c.setting;
        EXPECT_NEAR(shown->alphaComponent(), c.alpha, 1e-9) << c.setting;
    }
}

TEST_F(BackgroundController, TheUniformTintFadesAndTheParallaxGrowsOnce) {
    const auto image = controller->backgroundImage();
    ASSERT_TRUE(image);
    const ui::View& picture = *image;
    // Reads the bounds of the second effect in a two-effect group that is the picture's first
    // motion effect. The result is (0, 0) when the effects have any other shape.
    const auto range = [&] {
        if (picture.motionEffects().empty()) {
            return std::pair(0.0, 0.0);
        }
        const auto group = std::dynamic_pointer_cast<ui::MotionEffectGroup>(picture.motionEffects().front());
        if (!group || group->motionEffects().size() != 2) {
            return std::pair(0.0, 0.0);
        }
        const auto effect =
            std::dynamic_pointer_cast<ui::InterpolatingMotionEffect>(group->motionEffects()[1]);
        return effect ? std::pair(effect->minimumRelativeValue(), effect->maximumRelativeValue())
                      : std::pair(0.0, 0.0);
    };
    // The parallax is added on the main queue, so there is none until the pending work runs.
    EXPECT_TRUE(picture.motionEffects().empty());
    driver.runPending();
    ASSERT_EQ(picture.motionEffects().size(), 1u) << "added on the main queue after load";
    driver.advance(1.0);
    // The range grows from ±10 after one second to ±25 after two more.
    EXPECT_EQ(range(), std::pair(-10.0, 10.0));
    driver.advance(2.0);
    EXPECT_EQ(range(), std::pair(-25.0, 25.0));
    // Asking for parallax again on a view that already has an effect must not stack a second one.
    controller->addParallax(image);
    driver.advance(0.1);
    EXPECT_EQ(picture.motionEffects().size(), 1u) << "a view that has an effect is left alone";

    const auto tint = controller->uniformTint();
    // Hiding sets the model alpha to 0 at once and fades the presented alpha over 0.25 s. Showing
    // it again fades back to 1 over the same time.
    controller->updateUniformTint(true);
    EXPECT_EQ(tint->alpha(), 0.0);
    driver.advance(0.15);
    EXPECT_GT(tint->presentationAlpha(), 0.0);
    driver.advance(0.1);
    EXPECT_EQ(tint->presentationAlpha(), 0.0);
    controller->updateUniformTint(false);
    driver.advance(0.25);
    EXPECT_EQ(tint->presentationAlpha(), 1.0);
}

TEST_F(BackgroundController, TheFullBlurShowsThePictureBlurredInScreenPoints) {
    const gfx::Image picture = halvedPicture();
    controller->backgroundImage()->setImage(picture);
    // Brightness 0.8 leaves the overlay clear, and three seconds are enough to fade the tint out,
    // so only the blurred picture remains in the frame.
    controller->setBrightness(0.8);
    controller->updateUniformTint(true);
    driver.advance(3.0);
    // setBlur halves its value, so 2.0 puts the animator at a fraction of 1.
    controller->setBlur(2.0); // the whole dark blur

    const auto frame = window->renderIfNeeded();
    ASSERT_TRUE(frame);
    // The reference is the picture blurred directly at full dark strength. It should match the
    // frame even though the layers are drawn scaled 10× inside the scene.
    const gfx::Image expected = gfx::VisualEffect::apply(picture, gfx::BlurStyle::dark, 1.0);
    for (const int x : {20, 150, 180, 196, 210, 240, 370}) {
        const double drawn = frame->image.pixelAt(x, 300).greenComponent();
        EXPECT_NEAR(drawn, expected.pixelAt(x, 300).greenComponent(), 3.0 / 255) << x;
    }
    // Pixels a few points either side of the black–white edge at x 196 must show mixing, which a
    // blur that did nothing would fail.
    EXPECT_GT(frame->image.pixelAt(190, 300).greenComponent(), 0.05)
        << "the white side bleeds into the black";
    EXPECT_LT(frame->image.pixelAt(202, 300).greenComponent(), 0.45) << "and the black into the white";
}

// The blurs worked out ahead are the ones the animation steps through, there and back, and its frames are
// those of a background that never prepared them.
TEST_F(BackgroundController, APreparedBlurAnimatesAsAnUnpreparedOne) {
    // A second window of the same size and scale shows a controller that never prepares its blurs.
    const auto other = ui::Window::create(window->bounds().size, window->scale());
    const auto unprepared = shownIn(*other);
    const gfx::Image picture = halvedPicture();
    controller->backgroundImage()->setImage(picture);
    unprepared->backgroundImage()->setImage(picture);
    // Rendering both windows once first means the later renders report only changes made after
    // this point.
    window->renderIfNeeded();
    other->renderIfNeeded();
    controller->prepareBlur(0.125);
    // prepareBlur works away from the main queue, so the test waits for all global work to drain
    // before animating.
    ASSERT_TRUE(driver.runUntil([] { return dispatch::globalWorkInFlight() == 0; }, 60));

    // These are the blur amounts prepared for a move between 0.125 and 0, and the animation may
    // present only these or zero.
    const std::vector<double> prepared = vayuna::ChangeableBackground::blurValues(0.125, 0.0);
    for (const double target : {0.125, 0.0}) {
        controller->animateBlur(target);
        unprepared->animateBlur(target);
        driver.runPending();
        // blurSteps + 1 passes cover the step taken at once plus each interval. At every pass both
        // windows must render at the same time and with identical pixels.
        for (int step = 0; step <= vayuna::ChangeableBackground::blurSteps; ++step) {
            const double amount = controller->backgroundBlur()->presentationEffectAmount();
            EXPECT_TRUE(amount == 0.0 || std::ranges::find(prepared, amount) != prepared.end()) << amount;
            const auto frame = window->renderIfNeeded();
            const auto fresh = other->renderIfNeeded();
            ASSERT_EQ(frame.has_value(), fresh.has_value()) << target << " step " << step;
            if (frame) {
                EXPECT_TRUE(std::ranges::equal(frame->image.pixels(), fresh->image.pixels()))
                    << target << " step " << step;
            }
            driver.advance(vayuna::ChangeableBackground::blurStepInterval);
        }
        EXPECT_FALSE(controller->blurAnimationInProgress());
    }
}

} // namespace
