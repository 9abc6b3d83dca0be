/*
 * Tests the background picker's buttons in a 400 x 400 window whose time moves only through a
 * TestDriver. It covers the wider tap areas, the pulse hint that depends on the launch count, the
 * grow-on-press animation and how thumbnails and full-size pictures are chosen. Pictures come from
 * the saved background sets in AppSettings and the image store. The fixture base BackgroundTest
 * supplies the photo and isAsset helpers used here.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "dispatch/TestDriver.h"
#include "foundation/UserDefaults.h"
#include "ui/EventDispatcher.h"
#include "ui/SyntheticTouches.h"
#include "ui/Window.h"

#include "BackgroundFixture.h"
#include "backgrounds/BackgroundImageStore.h"
#include "backgrounds/CustomImageButton.h"
#include "backgrounds/ImageButton.h"
#include "backgrounds/LargeTapAreaButton.h"
#include "backgrounds/PulseHint.h"
#include "shell/AppSettings.h"

namespace {

using vayuna::ImageButton;
using vayuna::ImageWeatherType;
using vayuna::PickerHostType;

// Reads the on-screen, mid-animation transform rather than the model transform. Its a component is
// the horizontal scale for the unrotated scaling checked here.
double drawnScale(const ui::View& view) {
    return view.presentationTransform().a;
}

class Buttons : public background_testing::BackgroundTest {
protected:
    dispatch::TestDriver driver;
    std::shared_ptr<ui::Window> window = ui::Window::create({400, 400}, 1.0);
};

// The large button spans x 100 to 140, yet it takes x 81 and 159 and refuses 79 and 160, which is
// a margin of about 20 points. The picture button spans x 250 to 290 and y 100 to 140; it takes x
// 236 and y 154 but refuses 234 and 156, a margin of about 15. Any other miss falls through to the
// window.
TEST_F(Buttons, TouchesReachTheButtonsBeyondTheirBoundsUpToTheirMargins) {
    auto large = vayuna::LargeTapAreaButton::create(ui::ButtonType::custom, {100, 100, 40, 40});
    auto picture = ImageButton::create({250, 100, 40, 40});
    window->addSubview(large);
    window->addSubview(picture);
    struct Case {
        gfx::Point point;
        std::shared_ptr<ui::View> expected;
    };
    const Case cases[] = {
        {{81, 120}, large},   {{79, 120}, window},   {{120, 159}, large},  {{120, 161}, window},
        {{81, 81}, large},    {{159, 159}, large},   {{160, 120}, window}, {{236, 120}, picture},
        {{234, 120}, window}, {{270, 154}, picture}, {{270, 156}, window},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(window->hitTest(c.point), c.expected) << c.point.x << ", " << c.point.y;
    }
}

// After a 0.5 s offset the view is sampled once a second for 12 seconds. Each sample at pulseScale
// counts as one pulse. Launch counts 1 and 2 give ten such samples; count 3 gives none.
TEST_F(Buttons, ThePulseHintPlaysTenPulsesOnlyInTheFirstLaunches) {
    struct Case {
        std::int64_t launches;
        int expectedPulses;
    };
    for (const auto c : {Case{1, 10}, Case{2, 10}, Case{3, 0}}) {
        SCOPED_TRACE(c.launches);
        ASSERT_TRUE(foundation::UserDefaults::standard()->set("appLaunchCount", c.launches));
        auto view = ui::View::create({0, 0, 40, 40});
        window->addSubview(view);
        vayuna::startPulseHint(view);
        int pulses = 0;
        driver.advance(0.5);
        for (int second = 0; second < 12; ++second) {
            if (std::abs(drawnScale(*view) - vayuna::pulseScale) < 1e-6) {
                ++pulses;
            }
            driver.advance(1.0);
        }
        EXPECT_EQ(pulses, c.expectedPulses);
        // At 12.5 s the pulses are over and the view is back at scale 1.
        EXPECT_EQ(drawnScale(*view), 1.0);
        view->removeFromSuperview();
    }

    // The count is read before every repeat, and a view that goes away ends the hint.
    ASSERT_TRUE(foundation::UserDefaults::standard()->set("appLaunchCount", 1));
    auto view = ui::View::create({0, 0, 40, 40});
    vayuna::startPulseHint(view);
    driver.advance(2.5);
    // The hint is already running when the count becomes 3. The next repeat reads the new count,
    // so by 3.5 s the view rests at 1.
    ASSERT_TRUE(foundation::UserDefaults::standard()->set("appLaunchCount", 3));
    driver.advance(1.0);
    EXPECT_EQ(drawnScale(*view), 1.0) << "no pulse after the count reached 3";
    ASSERT_TRUE(foundation::UserDefaults::standard()->set("appLaunchCount", 1));
    vayuna::startPulseHint(view);
    // This view was never added to a window. A pending hint must not keep it alive, so the weak
    // pointer has to expire while the clock runs past the hint's length.
    std::weak_ptr<ui::View> gone = view;
    view.reset();
    driver.advance(12);
    EXPECT_TRUE(gone.expired());
}

// A press animates to 1.2 both on screen and in the model transform. Lifting, dragging out,
// cancelling, or lifting while disabled each return the button to exactly identity.
TEST_F(Buttons, APressGrowsTheButtonOnceAndEveryWayOutShrinksItBack) {
    auto button = ImageButton::create({100, 100, 100, 100});
    window->addSubview(button);
    window->layoutIfNeeded();
    ui::EventDispatcher dispatcher(window);
    ui::SyntheticTouches touches(dispatcher, driver);

    touches.touchDown({150, 150});
    driver.advance(0.2);
    button->touchDown(); // dragged out and back in: a second press does not compound
    driver.advance(0.5);
    // 0.7 s after the first touch the scale is 1.2, not 1.44, so the second touchDown did not
    // multiply the first.
    EXPECT_NEAR(drawnScale(*button), 1.2, 1e-9);
    EXPECT_NEAR(button->transform().a, 1.2, 1e-9);
    touches.touchUp();
    driver.advance(0.1);
    EXPECT_NEAR(drawnScale(*button), 1.0, 1e-9);

    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    const Case ways[] = {
        {"dragged out",
         [&] {
             touches.moveTo({350, 350});
         }},
        {"cancelled", [&] { touches.cancel(); }},
        {"lifted while disabled",
         [&] {
             button->setEnabled(false);
             touches.touchUp();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Re-enabled at the top of each round, because the last way leaves the button disabled.
        button->setEnabled(true);
        touches.touchDown({150, 150});
        driver.advance(0.6);
        ASSERT_NEAR(drawnScale(*button), 1.2, 1e-9);
        way.leave();
        driver.advance(0.1);
        EXPECT_NEAR(drawnScale(*button), 1.0, 1e-9);
        EXPECT_TRUE(button->transform().isIdentity());
        // A drag out leaves the finger down, so it is lifted before the next round presses again.
        if (touches.isDown()) {
            touches.touchUp();
        }
    }
}

// The tap lands at the button's centre, and exactly one action runs even though configureImage was
// called twice with counting actions.
TEST_F(Buttons, TheThumbnailCoversTheButtonAndATapRunsTheActionOnce) {
    auto button = ImageButton::create({100, 100, 100, 100});
    window->addSubview(button);
    int taps = 0;
    // A custom slot: its reduced picture is 150 x 100 of a 1200 x 800 photo.
    vayuna::SavedBackgrounds set = vayuna::SavedBackgrounds::defaultSet();
    set.rainyWeather.customBackground = true;
    // The set must be stored before the photo is saved and the button configured, since the button
    // reads the slot's custom flag from the settings.
    vayuna::AppSettings::setMainscreenBackgrounds(set);
    ASSERT_TRUE(vayuna::saveBackgroundImage(background_testing::photo(gfx::Color::orange(), {1200, 800}),
                                            PickerHostType::mainScreen(ImageWeatherType::rainy)));
    button->configureImage(PickerHostType::mainScreen(ImageWeatherType::clear), [&] { ++taps; });
    button->configureImage(PickerHostType::mainScreen(ImageWeatherType::rainy), [&] { ++taps; });
    window->layoutIfNeeded();
    // Configuring a second time replaces the earlier image view rather than adding another.
    ASSERT_EQ(button->subviews().size(), 1u) << "the older image view is gone";
    // The image view is 1.5 times the 100-point button and centred on it: (100 - 150) / 2 = -25 on
    // each side.
    EXPECT_EQ(button->imageView()->frame(), gfx::Rect(-25, -25, 150, 150));
    // 1200 x 800 reduced by a factor of 8 gives 150 x 100, keeping the 3:2 shape.
    EXPECT_EQ(button->imageView()->image().size(), gfx::Size(150, 100)) << "the photo's reduced copy";
    EXPECT_EQ(button->imageView()->contentMode(), gfx::ContentMode::scaleAspectFit)
        << "configured before its first layout";

    ui::EventDispatcher dispatcher(window);
    ui::SyntheticTouches touches(dispatcher, driver);
    touches.tap({150, 150});
    EXPECT_EQ(taps, 1);

    // A custom slot whose file is gone shows the condition's thumbnail; a picture with no size scales by 1.
    set.snowyWeather.customBackground = true;
    vayuna::AppSettings::setMainscreenBackgrounds(set);
    button->configureImage(PickerHostType::mainScreen(ImageWeatherType::snowy), [] {});
    window->layoutIfNeeded();
    // The slot is marked custom, but nothing was saved for snowy, so the snowy built-in thumbnail
    // is shown.
    EXPECT_TRUE(isAsset(std::optional(button->imageView()->image()), "bg2snow"));
    EXPECT_EQ(button->imageView()->contentMode(), gfx::ContentMode::scaleAspectFill) << "configured after it";

    testing_support::TemporaryDirectory noAssets;
    // Points the asset catalogue at an empty directory. Resetting the store next makes the cloudy
    // lookup find no picture at all.
    gfx::ImageAssetCatalogue::shared().setRootDirectory(noAssets.path());
    vayuna::resetBackgroundImageStore();
    button->configureImage(PickerHostType::mainScreen(ImageWeatherType::cloudy), [] {});
    window->layoutIfNeeded();
    EXPECT_TRUE(button->imageView()->image().isEmpty());
    // With an empty image, the frame is simply the button's 100 x 100 bounds.
    EXPECT_EQ(button->imageView()->frame(), gfx::Rect(0, 0, 100, 100));
}

// For the all slot with no custom photo, the full-size picture is the clear built-in asset at 200
// pixels wide.
TEST_F(Buttons, TheFullSizePictureIsTheCustomOneElseTheConditionsBuiltIn) {
    auto button = ImageButton::create({0, 0, 100, 100});
    button->configureImage(PickerHostType::mainScreen(ImageWeatherType::all), [] {});
    EXPECT_TRUE(isAsset(std::optional(button->defaultImage()), "bg3clear"));
    EXPECT_EQ(button->defaultImage().pixelWidth(), 200) << "the full form";

    auto city = ImageButton::create({0, 0, 100, 100});
    city->configureImage(PickerHostType::changeCity(ImageWeatherType::all), [] {});
    // The check reads the city-search set when asked, not when the button was configured. Marking
    // only the stormy slot custom afterwards makes it true.
    EXPECT_FALSE(city->hasCustomImage());
    vayuna::SavedBackgrounds set = vayuna::SavedBackgrounds::defaultSet();
    set.stormyWeather.customBackground = true;
    vayuna::AppSettings::setChangecityBackgrounds(set);
    EXPECT_TRUE(city->hasCustomImage()) << "any slot of the city-search set counts";
}

} // namespace
