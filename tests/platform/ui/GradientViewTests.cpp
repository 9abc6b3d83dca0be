/*
 * Checks a gradient view by reading the green channel of rendered window frames over a white
 * background. Green falls as the black shade covers the white.
 */
#include <gtest/gtest.h>

#include "ui/GradientView.h"

#include "ViewsTestSupport.h"

namespace {

TEST(GradientView, FillsItsBoundsAndFollowsANewSize) {
    views_test::Harness harness;
    harness.window->setBackgroundColor(gfx::Color::white());
    const gfx::Color shade = gfx::Color::black().withAlphaComponent(0.22);
    // Three stops: the upper half runs from clear to clear, and the lower half fades to the shade.
    auto view = ui::GradientView::create({.colors = {gfx::Color::clear(), gfx::Color::clear(), shade}},
                                         {0, 0, 100, 200});
    harness.window->addSubview(view);
    // Created with user interaction off.
    EXPECT_FALSE(view->isUserInteractionEnabled());

    auto frame = harness.window->renderIfNeeded();
    ASSERT_TRUE(frame);
    // Doubles point coordinates into pixels, which assumes 2 pixels per point.
    const auto at = [&](const gfx::Image& image, double x, double y) {
        return image.pixelAt(static_cast<int>(x * 2), static_cast<int>(y * 2)).greenComponent();
    };
    EXPECT_NEAR(at(frame->image, 50, 50), 1.0, 1.0 / 255) << "the upper half stays clear";
    // At y 150, half-way through the lower half, green is 1 - 0.22 * 0.5 = 0.89.
    EXPECT_NEAR(at(frame->image, 50, 150), 1.0 - 0.22 * 0.5, 2.0 / 255) << "half-way down the lower half";
    // At the bottom edge the whole shade applies: 1 - 0.22 = 0.78.
    EXPECT_NEAR(at(frame->image, 50, 199.5), 0.78, 2.0 / 255);
    EXPECT_NEAR(at(frame->image, 150, 199.5), 1.0, 1.0 / 255) << "nothing outside the bounds";

    view->setFrame({0, 0, 200, 400});
    frame = harness.window->renderIfNeeded();
    ASSERT_TRUE(frame);
    EXPECT_NEAR(at(frame->image, 150, 150), 1.0, 1.0 / 255)
        << "stretched to the new size: still clear at 150";
    EXPECT_NEAR(at(frame->image, 150, 300), 1.0 - 0.22 * 0.5, 2.0 / 255);

    view->setGradient(view->gradient());
    // Setting a gradient equal to the current one leaves no frame to render.
    EXPECT_FALSE(harness.window->renderIfNeeded()) << "the same gradient draws nothing anew";
    view->setGradient({.colors = {gfx::Color::black(), gfx::Color::black()}});
    frame = harness.window->renderIfNeeded();
    ASSERT_TRUE(frame);
    EXPECT_NEAR(at(frame->image, 150, 50), 0.0, 1.0 / 255);
}

} // namespace
