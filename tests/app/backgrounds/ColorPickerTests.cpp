#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dispatch/TestDriver.h"
#include "ui/EventDispatcher.h"
#include "ui/NibRegistry.h"
#include "ui/Snapshot.h"
#include "ui/SyntheticTouches.h"
#include "ui/Window.h"

#include "backgrounds/ColorPicker.h"
#include "backgrounds/ColorPickerNib.h"
#include "backgrounds/CustomSlider.h"

namespace {

using vayuna::ColorPicker;
using vayuna::CustomSlider;
using Log = std::vector<std::string>;

std::string describe(const gfx::Color& c) {
    const auto part = [](double v) { return std::to_string(static_cast<int>(std::lround(v * 255))); };
    return part(c.redComponent()) + " " + part(c.greenComponent()) + " " + part(c.blueComponent());
}

/// The image menu's side of the picker: every call, in order.
class RecordingDelegate final : public vayuna::ColorPickerDelegate {
public:
    void colorPickerDidSelectColor(const gfx::Color& color) override { log.push_back("select " + describe(color)); }
    void colorPickerDidChangeTextBrightness(double brightness) override {
        log.push_back("brightness " + std::to_string(brightness).substr(0, 4));
    }
    void colorPickerDidToggleShadows(bool enabled) override { log.push_back(enabled ? "shadows on" : "shadows off"); }
    void colorPickerDidUpdateColor(const gfx::Color& color) override { log.push_back("show " + describe(color)); }
    void colorPickerDidConfirm() override { log.push_back("confirm"); }
    Log log;
};

/// An owner with no outlets of its own, as the menu is for this file.
class NoOutlets final : public ui::NibOwner {
public:
    bool setOutlet(std::string_view, std::shared_ptr<ui::View>) override { return false; }
};

/// A picker from the interface file, 375 x 150 in a window, as the menu sets it up.
class ColorPickerTest : public ::testing::Test {
protected:
    ColorPickerTest() {
        vayuna::registerColorPickerNib();
        auto objects = ui::NibRegistry::loadNib("ColorPicker", owner);
        picker = std::dynamic_pointer_cast<ColorPicker>(objects.at(0));
        picker->setFrame({0, 300, 375, 150});
        window->addSubview(picker);
        window->layoutIfNeeded();
        picker->embedColorPickerView();
        picker->setDelegate(delegate);
        window->layoutIfNeeded();
    }

    /// The hue slider's point for `value`, in the window.
    gfx::Point huePoint(double value) const {
        const auto& slider = picker->colorPickerView()->slider();
        const gfx::Rect thumb = slider->thumbRect(slider->bounds(), slider->trackRect(slider->bounds()),
                                                  static_cast<float>(value));
        return slider->convertTo(gfx::Point{thumb.midX(), thumb.midY()}, window.get());
    }

    dispatch::TestDriver driver;
    std::shared_ptr<ui::Window> window = ui::Window::create({375, 600}, 1);
    ui::EventDispatcher dispatcher{window};
    ui::SyntheticTouches touches{dispatcher, driver};
    NoOutlets owner;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<ColorPicker> picker;
};

TEST_F(ColorPickerTest, TheInterfaceFileConnectsTheControlsToThePickerItself) {
    ASSERT_TRUE(picker);
    for (const auto& outlet : std::vector<std::shared_ptr<ui::View>>{
             picker->pickedColorView(), picker->colorPickerContainer(), picker->brightnessSlider(),
             picker->okButton(), picker->shadowsSwitch()}) {
        ASSERT_TRUE(outlet);
        EXPECT_EQ(outlet->superview(), picker);
    }
    const auto swatch = picker->pickedColorView();
    const auto container = picker->colorPickerContainer();
    ASSERT_TRUE(swatch && container);
    EXPECT_TRUE(swatch->mask().has_value()); // the square swatch shows round
    const auto band = picker->colorPickerView();
    EXPECT_EQ(band->superview(), container);
    EXPECT_EQ(band->frame().size, container->bounds().size);
    ASSERT_TRUE(band->slider());
    EXPECT_EQ(band->slider()->value(), 0.0F);
    EXPECT_EQ(picker->colorValue(), gfx::Color::red());

    // Drawn: the hue band shows through the slider's clear track, the swatch is round.
    picker->brightnessSlider()->setValue(0.5F);
    picker->updatePickedColor();
    const gfx::Image drawn = ui::snapshot(*picker, {.scale = 1});
    const gfx::Rect strip = container->convertTo(container->bounds(), picker.get());
    const gfx::Color third =
        drawn.pixelAt(static_cast<int>(strip.minX() + strip.width() / 3), static_cast<int>(strip.midY()));
    EXPECT_EQ(third.greenComponent(), 1.0) << describe(third); // a third along the band: green
    EXPECT_LT(third.redComponent() + third.blueComponent(), 0.05) << describe(third);
    const gfx::Rect round = swatch->frame();
    EXPECT_EQ(describe(drawn.pixelAt(static_cast<int>(round.midX()), static_cast<int>(round.midY()))), "255 0 0");
    EXPECT_EQ(drawn.pixelAt(static_cast<int>(round.minX()), static_cast<int>(round.minY())).alphaComponent(), 0);
}

TEST_F(ColorPickerTest, TheDisplayedColourIsTheHueShiftedByTheBrightnessSlider) {
    struct Case {
        gfx::Color hue;
        float brightness;
        std::string shown;
    };
    const Case cases[] = {
        {gfx::Color::red(), 1.0F, "255 255 255"},  // the default slot: white text
        {gfx::Color::red(), 0.5F, "255 0 0"},      // as picked
        {gfx::Color::red(), 0.75F, "255 128 128"}, // half way to white
        {gfx::Color::blue(), 0.25F, "0 0 128"},    // half way to black
        {gfx::Color::green(), 0.0F, "0 0 0"},      // any colour at 0: black
        // Stored brightnesses out of range load at the slider's nearest end.
        {gfx::Color::red(), 7.0F, "255 255 255"},
        {gfx::Color::red(), -3.0F, "0 0 0"},
        {gfx::Color::red(), std::nanf(""), "0 0 0"},
    };
    for (const auto& [hue, brightness, shown] : cases) {
        SCOPED_TRACE(shown);
        delegate->log.clear();
        picker->brightnessSlider()->setValue(brightness);
        picker->setColorValue(hue);
        picker->updatePickedColor();
        EXPECT_EQ(describe(picker->displayedColor()), shown);
        EXPECT_EQ(describe(*picker->pickedColorView()->backgroundColor()), shown);
        EXPECT_EQ(delegate->log, Log{"show " + shown});
    }
}

TEST_F(ColorPickerTest, MovingTheHueStoresItOnlyWhenTheFingerLiftsInside) {
    picker->brightnessSlider()->setValue(1.0F);
    // A third of the way along the band is green; from full brightness the slider drops to 0.5 and that
    // is stored at once, before any colour.
    touches.drag(huePoint(0), huePoint(1.0 / 3.0), {.duration = 0.1, .steps = 1});
    EXPECT_EQ(picker->brightnessSlider()->value(), 0.5F);
    EXPECT_EQ(describe(picker->colorValue()), "0 255 0");
    EXPECT_EQ(delegate->log, (Log{"brightness 0.50", "show 0 255 0", "select 0 255 0"}));

    // Released far below the band: shown, not stored.
    delegate->log.clear();
    touches.touchDown(huePoint(1.0 / 3.0));
    touches.moveTo(huePoint(2.0 / 3.0));
    touches.moveTo({huePoint(2.0 / 3.0).x, 580});
    touches.touchUp();
    EXPECT_EQ(describe(picker->colorValue()), "0 0 255");
    EXPECT_EQ(delegate->log, (Log{"show 0 0 255"}));
}

TEST_F(ColorPickerTest, TheBrightnessSliderRepaintsWhileMovingAndStoresOnTouchUpInside) {
    auto slider = picker->brightnessSlider();
    slider->setValue(0.5F);
    const auto start = slider->convertTo(gfx::Point{slider->bounds().midX(), slider->bounds().midY()}, window.get());
    const double travel = slider->bounds().width() - ui::Slider::defaultHeight;
    touches.drag(start, {start.x + travel / 4.0, start.y}, {.duration = 0.1, .steps = 1});
    EXPECT_FLOAT_EQ(slider->value(), 0.75F);
    EXPECT_EQ(delegate->log, (Log{"show 255 128 128", "brightness 0.75"}));
}

TEST_F(ColorPickerTest, TheSwitchAndOkReachTheDelegateAndDoNothingWithoutOne) {
    touches.tap(*picker->shadowsSwitch());
    touches.tap(*picker->okButton());
    EXPECT_EQ(delegate->log, (Log{"shadows on", "confirm"}));

    delegate.reset(); // the menu is gone
    touches.tap(*picker->shadowsSwitch());
    touches.tap(*picker->okButton());
    picker->selectColor(gfx::Color::blue());
    EXPECT_EQ(picker->colorValue(), gfx::Color::blue());
}

TEST_F(ColorPickerTest, EachEmbeddingStartsAFreshBandAndShowAndHideFadeLinearlyIn02Seconds) {
    touches.drag(huePoint(0), huePoint(0.5), {.duration = 0.1, .steps = 1});
    const auto first = picker->colorPickerView();
    picker->embedColorPickerView();
    window->layoutIfNeeded();
    EXPECT_EQ(first->superview(), nullptr);
    const auto container = picker->colorPickerContainer();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->subviews().size(), 1u);
    EXPECT_EQ(picker->colorPickerView()->slider()->value(), 0.0F);

    picker->setAlpha(0);
    picker->show();
    driver.advance(0.1);
    EXPECT_NEAR(picker->presentationAlpha(), 0.5, 1e-6);
    driver.advance(0.1);
    EXPECT_EQ(picker->alpha(), 1.0);
    picker->hide();
    driver.advance(0.05);
    EXPECT_NEAR(picker->presentationAlpha(), 0.75, 1e-6);
    driver.advance(0.2);
    EXPECT_EQ(picker->presentationAlpha(), 0.0);
}

TEST(HueBand, ColumnsRunThroughTheHuesInsideARoundedStrip) {
    const gfx::Image band = vayuna::ColorPickerView::makeHueImage(360, 8);
    ASSERT_EQ(band.pixelWidth(), 360 * band.scale());
    ASSERT_EQ(band.pixelHeight(), 8 * band.scale());
    const int mid = static_cast<int>(4 * band.scale());
    const auto at = [&](double x) { return describe(band.pixelAt(static_cast<int>(x * band.scale()), mid)); };
    EXPECT_EQ(at(0), "255 0 0");
    EXPECT_EQ(at(60), "255 255 0");
    EXPECT_EQ(at(120), "0 255 0");
    EXPECT_EQ(at(240), "0 0 255");
    EXPECT_LT(band.pixelAt(0, 0).alphaComponent(), 0.1); // the rounded end
    EXPECT_EQ(vayuna::ColorPickerView::makeHueImage(100, 1).size().height, 2); // never under 2 points
}

TEST(ColorPickerDeathTest, UsingAPickerWithoutItsRequiredOutletsStopsTheProgram) {
    auto picker = ColorPicker::create({0, 0, 300, 150});
    EXPECT_DEATH(picker->updatePickedColor(), "outlet 'brightnessSlider' is not connected");
    const auto slider = ui::Slider::create(); // the picker holds its outlets weakly
    picker->setOutlet("brightnessSlider", slider);
    EXPECT_DEATH(picker->updatePickedColor(), "outlet 'pickedColorView' is not connected");
    picker->embedColorPickerView(); // no container: nothing to embed into
    EXPECT_EQ(picker->colorPickerView()->superview(), nullptr);
}

/// A 300-point custom slider at (50, 100) in a window: local x + 50 is window x.
class CustomSliderTest : public ::testing::Test {
protected:
    CustomSliderTest() {
        window->addSubview(slider);
        slider->addAction(ui::ControlEvent::valueChanged, [this](ui::Control&) { ++changes; });
    }
    /// Whether a touch at local x `x` starts a drag, found by dragging 10 points from there, inwards.
    bool drags(double x) {
        const float before = slider->value();
        const double step = before < 0.5F ? 10 : -10;
        touches.drag({50 + x, 115.5}, {50 + x + step, 115.5}, {.duration = 0.1, .steps = 1});
        const bool moved = slider->value() != before;
        slider->setValue(before);
        return moved;
    }

    dispatch::TestDriver driver;
    std::shared_ptr<ui::Window> window = ui::Window::create({500, 300}, 1);
    ui::EventDispatcher dispatcher{window};
    ui::SyntheticTouches touches{dispatcher, driver};
    std::shared_ptr<CustomSlider> slider = CustomSlider::create({50, 100, 300, 31});
    int changes = 0;
};

TEST_F(CustomSliderTest, ADragStartsWithin50PointsOfTheEstimatedThumb) {
    struct Case {
        float value;
        double x;
        bool begins;
    };
    // The thumb's rectangle is 31 high: the estimate is 31 + 238 p (31 at 0, 150 at 0.5, 269 at 1).
    const Case cases[] = {
        {0.0F, 81, true},   {0.0F, 82, false}, {0.0F, 0, true},     {0.5F, 100, true},  {0.5F, 99, false},
        {0.5F, 200, true},  {0.5F, 201, false}, {1.0F, 219, true},  {1.0F, 218, false}, {1.0F, 300, true},
    };
    for (const auto& [value, x, begins] : cases) {
        SCOPED_TRACE(std::to_string(value) + " at " + std::to_string(x));
        slider->setValue(value);
        EXPECT_EQ(drags(x), begins);
    }
}

TEST_F(CustomSliderTest, ADragFromAWideStartMovesTheThumbWithTheFingerNotToIt) {
    // At 0 the thumb is drawn centred at 15.5; grabbed at 81 it moves by the finger's 26.9 points.
    const double travel = 300 - ui::Slider::defaultHeight;
    touches.drag({131, 115.5}, {131 + travel / 10, 115.5}, {.duration = 0.1, .steps = 1});
    EXPECT_NEAR(slider->value(), 0.1F, 1e-6);
    EXPECT_EQ(changes, 1);
}

TEST_F(CustomSliderTest, TheTouchAreaReaches50PointsBeyondTheBounds) {
    const std::pair<gfx::Point, bool> cases[] = {
        {{-50, -50}, true}, {{349.5, 80.5}, true}, {{-51, 15}, false}, {{150, 82}, false}, {{150, -50.5}, false}};
    for (const auto& [point, inside] : cases) {
        EXPECT_EQ(slider->pointInside(point), inside) << point.x << ", " << point.y;
    }
    slider->setMaximumValue(0); // an empty range takes the thumb to be at the start
    EXPECT_EQ(slider->estimatedThumbCenter(), 31);
}

} // namespace
