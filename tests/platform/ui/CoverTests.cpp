#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/Image.h"
#include "ui/ImageView.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace {

using gfx::Color;
using gfx::Image;
using gfx::Rect;

// An opaque card moving over a shadowed panel; `coverable` false clears one pixel of the card's picture
// that its rounded corner hides, so it shows the same but covers nothing the renderer may leave out.
struct ShadowUnderCard {
    std::shared_ptr<ui::Window> window = ui::Window::create({200, 200}, 2.0);
    std::shared_ptr<ui::View> panel = ui::View::create({{30, 30}, {140, 140}});
    std::shared_ptr<ui::ImageView> card;

    explicit ShadowUnderCard(bool coverable) {
        window->setBackgroundColor(Color::white());
        // The shadow is cast by the panel's subview, not by a path: it is blurred from what is drawn.
        panel->setShadowOpacity(0.8);
        panel->setShadowRadius(20);
        auto inside = ui::View::create({{10, 10}, {120, 120}});
        inside->setBackgroundColor(Color::blue());
        panel->addSubview(inside);
        window->addSubview(panel);
        Image picture = Image::filled({100, 100}, 2.0, Color::red());
        if (!coverable) {
            std::vector<std::uint32_t> pixels(picture.pixels().begin(), picture.pixels().end());
            pixels.at(0) = 0;
            picture = Image::fromPremultipliedPixels(picture.pixelWidth(), picture.pixelHeight(), pixels, 2.0);
        }
        card = ui::ImageView::create(picture);
        card->setFrame({{50, 50}, {100, 100}});
        card->setCornerRadius(10);
        card->setClipsToBounds(true);
        window->addSubview(card);
    }

    Image frame() {
        const std::optional<ui::WindowFrame> drawn = window->renderIfNeeded();
        return drawn ? drawn->image : Image();
    }
};

TEST(CoverTests, AViewCastingAShadowFromItsDrawingIsDrawnWholeUnderAnOpaqueView) {
    ShadowUnderCard covered(true);
    ShadowUnderCard reference(false);
    for (const double x : {50.0, 52.0, 57.5, 20.0}) {
        for (ShadowUnderCard* scene : {&covered, &reference}) {
            scene->card->setCenter({x + 50, 100});
            scene->panel->setNeedsDisplay();
        }
        const Image shown = covered.frame();
        const Image expected = reference.frame();
        ASSERT_EQ(shown.pixels().size(), expected.pixels().size());
        EXPECT_TRUE(std::equal(shown.pixels().begin(), shown.pixels().end(), expected.pixels().begin()))
            << "card at " << x;
    }
}

} // namespace
