/*
 * Checks the shell's helpers: adjusting a colour in HSB, shrinking pictures for the device idiom,
 * pinning a view to its container, masking it to an ellipse, and finding the topmost presented
 * controller. Fixtures that change process-wide state, such as the device idiom or the shared
 * application, restore it in their destructors.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "graphics/Image.h"
#include "graphics/Screen.h"
#include "shell/ColorExtensions.h"
#include "shell/ImageExtensions.h"
#include "shell/ViewExtensions.h"
#include "ui/Application.h"
#include "ui/Device.h"
#include "ui/NavigationController.h"
#include "ui/Snapshot.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

TEST(ColorAdjustment, LowersSaturationAndBrightnessAndReplacesAlphaWithinRange) {
    struct Case {
        const char* name;
        gfx::Color color;
        double saturation, brightness, alpha;
        gfx::HSBA expected;
    };
    const auto from = [](double h, double s, double b, double a) { return gfx::Color::fromHSB(h, s, b, a); };
    const Case cases[] = {
        {"saturation only, own alpha", from(0.5, 0.8, 0.6, 0.7), 0.2, 0, -1, {0.5, 0.6, 0.6, 0.7}},
        {"new alpha only", from(0.25, 0.5, 0.5, 1), 0, 0, 0.5, {0.25, 0.5, 0.5, 0.5}},
        {"darker", from(0.1, 0.4, 0.9, 1), 0, 0.3, -1, {0.1, 0.4, 0.6, 1}},
        {"brightness below zero clamps", from(0.1, 0.4, 0.2, 1), 0, 0.5, -1, {0, 0, 0, 1}},
        {"negative amounts raise, up to one", from(0.7, 0.9, 0.8, 1), -0.5, -0.5, -1, {0.7, 1, 1, 1}},
        {"alpha outside range clamps", from(0.7, 0.5, 0.5, 1), 0, 0, 3, {0.7, 0.5, 0.5, 1}},
        {"zero alpha is an alpha, not 'keep'", from(0.7, 0.5, 0.5, 1), 0, 0, 0, {0.7, 0.5, 0.5, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // getHue gives an optional, so a colour it cannot express in HSB fails the assertion
        // instead of being compared.
        const auto result = vayuna::adjusted(c.color, c.saturation, c.brightness, c.alpha).getHue();
        ASSERT_TRUE(result);
        EXPECT_NEAR(result->saturation, c.expected.saturation, 1e-9);
        EXPECT_NEAR(result->brightness, c.expected.brightness, 1e-9);
        EXPECT_NEAR(result->alpha, c.expected.alpha, 1e-9);
        // Hue is undefined at zero saturation or zero brightness, so the clamped case's expected
        // hue of 0 is never compared.
        if (result->saturation > 0 && result->brightness > 0) {
            EXPECT_NEAR(result->hue, c.expected.hue, 1e-9);
        }
    }
}

class ResizedForDevice : public ::testing::Test {
protected:
    // Restores the phone idiom so later tests start from it.
    ~ResizedForDevice() override { ui::Device::current().setUserInterfaceIdiom(ui::UserInterfaceIdiom::phone); }
};

// The longer side is brought down to 150 on a phone and 350 on a pad. For example, 3000×2000 on a
// phone scales by 150/3000 = 0.05 to 150×100, and on a pad to 350×233.3. 150×40 is already at the
// target and stays as it is.
TEST_F(ResizedForDevice, BringsTheLongerSideDownToTheDeviceTargetAndNeverEnlarges) {
    struct Case {
        ui::UserInterfaceIdiom idiom;
        gfx::Size original, expected;
    };
    using enum ui::UserInterfaceIdiom;
    const Case cases[] = {
        {phone, {3000, 2000}, {150, 100}},
        {pad, {3000, 2000}, {350, 2000.0 * 350 / 3000}},
        {phone, {1000, 4000}, {37.5, 150}},
        {phone, {100, 80}, {100, 80}},
        {pad, {100, 80}, {100, 80}},
        {phone, {150, 40}, {150, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.original.width) + "x" + std::to_string(c.original.height));
        ui::Device::current().setUserInterfaceIdiom(c.idiom);
        // The half-transparent fill shows whether the copy was flattened onto an opaque
        // background.
        const auto picture = gfx::Image::filled(c.original, 1, gfx::Color::red().withAlphaComponent(0.5));
        const auto copy = vayuna::resizedForDevice(picture);
        ASSERT_TRUE(copy);
        EXPECT_NEAR(copy->size().width, c.expected.width, 0.5);
        EXPECT_NEAR(copy->size().height, c.expected.height, 0.5);
        // Drawn at the screen's scale, and opaque: the half-transparent red lies on black.
        EXPECT_EQ(copy->scale(), gfx::Screen::mainScale());
        // Red at alpha 0.5 over black gives a red component of 0.5 and full alpha.
        const auto pixel = copy->pixelAt(copy->pixelWidth() / 2, copy->pixelHeight() / 2);
        EXPECT_EQ(pixel.alphaComponent(), 1.0);
        EXPECT_NEAR(pixel.redComponent(), 0.5, 0.01);
    }
}

// An empty image gives no copy instead of a zero-sized one.
TEST_F(ResizedForDevice, AnEmptyPictureGivesNone) {
    EXPECT_FALSE(vayuna::resizedForDevice(gfx::Image()));
}

// After each layout pass the pinned view fills the container's bounds, with origin (0, 0), not the
// container's frame at (10, 20).
TEST(ViewExtensions, PinnedViewFollowsItsContainer) {
    auto container = ui::View::create();
    container->setFrame({10, 20, 200, 100});
    auto hosted = ui::View::create();
    hosted->setFrame({0, 0, 5, 5});
    container->addSubview(hosted);
    vayuna::pinEdges(*hosted, *container);
    EXPECT_FALSE(hosted->translatesAutoresizingMaskIntoConstraints());
    container->layoutIfNeeded();
    EXPECT_EQ(hosted->frame(), gfx::Rect(0, 0, 200, 100));
    container->setFrame({0, 0, 320, 480});
    container->layoutIfNeeded();
    EXPECT_EQ(hosted->frame(), gfx::Rect(0, 0, 320, 480));
}

// The ellipse inscribed in 40×20 covers its centre (20, 10) but not the corner points (1, 1) and
// (39, 19).
TEST(ViewExtensions, EllipseMaskShowsTheInscribedEllipseOnly) {
    auto swatch = ui::View::create();
    swatch->setFrame({0, 0, 40, 20});
    swatch->setBackgroundColor(gfx::Color::blue());
    EXPECT_EQ(ui::alphaAt(*swatch, {1, 1}), 255);
    vayuna::maskToEllipse(*swatch);
    EXPECT_EQ(ui::alphaAt(*swatch, {20, 10}), 255);
    EXPECT_EQ(ui::alphaAt(*swatch, {1, 1}), 0);
    EXPECT_EQ(ui::alphaAt(*swatch, {39, 19}), 0);
    EXPECT_EQ(ui::alphaAt(*swatch, {60, 10}), 0); // outside the view
}

class TopMost : public ::testing::Test {
protected:
    // Launches with a window but no root controller, so each test sets its own root.
    TopMost() {
        ui::Application::shared().launch(std::make_shared<Delegate>(), window, "no storyboard");
    }
    ~TopMost() override { ui::Application::shared().reset(); }

    struct Delegate : ui::ApplicationDelegate {};
    std::shared_ptr<ui::Window> window = ui::Window::create({393, 852}, 1);
};

TEST_F(TopMost, FollowsPresentedControllersToTheLast) {
    // Without a root controller the search finds nothing.
    EXPECT_EQ(vayuna::topMostViewController(*window), nullptr); // no root yet

    auto root = ui::ViewController::create();
    ui::Application::shared().setRootViewController(root);
    EXPECT_EQ(vayuna::topMostViewController(*window), root);

    auto child = ui::ViewController::create();
    root->addChild(child);
    root->view()->addSubview(child->view());
    child->didMove(root);
    auto first = ui::ViewController::create();
    auto second = ui::ViewController::create();
    // present returns whether the presentation happened; a child embedded in the root can present.
    ASSERT_TRUE(child->present(first, false)); // a child presents through its container
    ASSERT_TRUE(first->present(second, false));
    EXPECT_EQ(vayuna::topMostViewController(*window), second);

    // Dismissing from first removes the controller it presented, so first becomes the topmost
    // again.
    first->dismiss(false);
    EXPECT_EQ(vayuna::topMostViewController(*window), first);

    // Another window has no root controller of the application's.
    EXPECT_EQ(vayuna::topMostViewController(*ui::Window::create({10, 10}, 1)), nullptr);
}

// A navigation controller is stepped into, so its visible screen is reported, not the navigation
// controller itself.
TEST_F(TopMost, StepsIntoANavigationControllersVisibleController) {
    auto screen = ui::ViewController::create();
    auto navigation = ui::NavigationController::create(screen);
    ui::Application::shared().setRootViewController(navigation);
    EXPECT_EQ(vayuna::topMostViewController(*window), screen);

    auto sheet = ui::ViewController::create();
    ASSERT_TRUE(screen->present(sheet, false)); // presented by the navigation controller on its behalf
    EXPECT_EQ(vayuna::topMostViewController(*window), sheet);
}

} // namespace
