#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/Image.h"
#include "ui/Button.h"
#include "ui/Snapshot.h"
#include "ui/TapGestureRecognizer.h"

#include "platform/ui/InputTestSupport.h"

namespace {

using gfx::Color;
using input_testing::recordEvents;
using input_testing::Screen;
using ui::ControlState;

void expectNear(Color actual, Color expected, double tolerance = 0.02) {
    EXPECT_NEAR(actual.redComponent(), expected.redComponent(), tolerance);
    EXPECT_NEAR(actual.greenComponent(), expected.greenComponent(), tolerance);
    EXPECT_NEAR(actual.blueComponent(), expected.blueComponent(), tolerance);
    EXPECT_NEAR(actual.alphaComponent(), expected.alphaComponent(), tolerance);
}

TEST(Button, PerStateValuesFallBackToNormalAndSystemTitlesFollowTheTint) {
    auto button = ui::Button::create(ui::ButtonType::system, {0, 0, 120, 40});
    button->setTitle("Search Location");
    button->setTitle("Pressed", ControlState::highlighted());
    button->setTintColor(Color::green());
    EXPECT_EQ(button->currentTitle(), "Search Location");
    EXPECT_EQ(button->currentTitleColor(), Color::green());

    button->setHighlighted(true);
    EXPECT_EQ(button->currentTitle(), "Pressed");
    EXPECT_EQ(button->titleLabel()->text(), "Pressed");
    button->setSelected(true); // highlighted | selected has no title of its own: normal's
    EXPECT_EQ(button->currentTitle(), "Search Location");

    button->setHighlighted(false);
    button->setSelected(false);
    button->setTitleColor(Color::red());
    button->setTintColor(Color::blue());
    EXPECT_EQ(button->titleLabel()->textColor(), Color::red());
    button->setTitle(std::nullopt, ControlState::highlighted());
    EXPECT_EQ(button->title(ControlState::highlighted()), std::nullopt);

    auto custom = ui::Button::create(ui::ButtonType::custom);
    EXPECT_EQ(custom->currentTitleColor(), Color::white());
}

TEST(Button, DrawsItsTitleInItsColourAndItsImageDarkenedWhilePressed) {
    auto button = ui::Button::create(ui::ButtonType::custom, {0, 0, 100, 40});
    button->setBackgroundColor(Color::white());
    button->setImage(gfx::Image::filled({20, 20}, 2, Color::red()));
    button->setTitle("MM");
    button->titleLabel()->setFont(gfx::Font::system(24, gfx::FontWeight::black));
    button->setTitleColor(Color::blue());
    button->layoutIfNeeded();

    // The image and title sit side by side as a centred group.
    const gfx::Rect image = button->imageView()->frame();
    const gfx::Rect title = button->titleLabel()->frame();
    EXPECT_EQ(image.maxX(), title.minX());
    EXPECT_NEAR(image.minX() - 0, 100 - title.maxX(), 1e-9);

    gfx::Image picture = ui::snapshot(*button, {.scale = 1});
    expectNear(picture.pixelAt(static_cast<int>(image.midX()), 20), Color::red());
    bool blueFound = false;
    for (int x = static_cast<int>(title.minX()); x < static_cast<int>(title.maxX()); ++x) {
        blueFound = blueFound || picture.pixelAt(x, 20) == Color::blue();
    }
    EXPECT_TRUE(blueFound);

    button->setHighlighted(true);
    picture = ui::snapshot(*button, {.scale = 1});
    expectNear(picture.pixelAt(static_cast<int>(image.midX()), 20), Color::rgb(2.0 / 3.0, 0, 0));
    button->setAdjustsImageWhenHighlighted(false);
    picture = ui::snapshot(*button, {.scale = 1});
    expectNear(picture.pixelAt(static_cast<int>(image.midX()), 20), Color::red());
}

TEST(Button, ATapOnItsTitleIsTheButtonsEvenUnderATapRecognizer) {
    Screen screen;
    auto button = ui::Button::create(ui::ButtonType::system, {50, 50, 200, 44});
    button->setTitle("Change City");
    screen.window->addSubview(button);
    std::vector<std::string> log;
    recordEvents(*button, log);
    auto tap = ui::TapGestureRecognizer::create();
    int taps = 0;
    tap->addAction([&](ui::GestureRecognizer&) { ++taps; });
    screen.window->addGestureRecognizer(tap);

    screen.window->layoutIfNeeded();
    const gfx::Rect title = button->titleLabel()->frame();
    screen.touches.tap(button->convertTo(gfx::Point{title.midX(), title.midY()}, nullptr));
    EXPECT_EQ(log, (std::vector<std::string>{"down", "upInside"}));
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(tap->state(), ui::GestureState::failed);

    // Elsewhere the recognizer has the tap.
    screen.driver.runPending();
    screen.touches.tap({10, 400});
    EXPECT_EQ(taps, 1);
}

TEST(Button, ImageAndTitleMakeItsIntrinsicSize) {
    auto button = ui::Button::create(ui::ButtonType::system);
    EXPECT_EQ(button->intrinsicContentSize(), std::nullopt);
    button->setImage(gfx::Image::filled({20, 30}, 1, Color::black()));
    button->setContentEdgeInsets({2, 4, 6, 8});
    EXPECT_EQ(button->intrinsicContentSize(), (gfx::Size{32, 38}));
    button->setTitle("Go");
    const gfx::Size withTitle = *button->intrinsicContentSize();
    EXPECT_EQ(withTitle.width, 32 + button->titleLabel()->intrinsicContentSize()->width);
}

} // namespace
