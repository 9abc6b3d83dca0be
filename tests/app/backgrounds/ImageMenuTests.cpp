/*
 * Tests the image menu through the shared fixture: condition titles; the menu's size and resting
 * places by screen width and dashboard presence; the show and hide animations with the catcher and
 * confirm button; and the camera snapshot. Further tests cover the sliders' live effect and when
 * they store, refreshing from the stored slot, the reset alert and its handlers, the camera
 * prompt, and the text colour picker and its reports. ImageMenuEdits sets the version's launch
 * count to 5 so slots read as stored; one test drops it to 1 to see the first-launch default.
 * Results are read straight back from the slot store and from the recording host.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/AlertAction.h"
#include "ui/Label.h"

#include "ImageMenuFixture.h"
#include "backgrounds/Overlay.h"

namespace {

using background_testing::ImageMenuTest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using vayuna::Background;
using vayuna::ImageWeatherType;
using vayuna::PickerHostType;

// The same slot as the host's default initialSlot, so tests that do not set hostType edit this
// one.
const PickerHostType clearSlot = PickerHostType::mainScreen(ImageWeatherType::clear);

/// Past the first launch of the version, so the slots read as stored.
class ImageMenuEdits : public ImageMenuTest {
protected:
    // With 5 launches of this version, refreshes read the stored slot instead of a first-launch
    // default.
    ImageMenuEdits() { vayuna::AppSettings::setLaunchCountForVersion(5); }

    /// Drags the slider's thumb from its value's place to `x`, lifting the finger at `liftY` in the
    /// window (on the slider's row, or far below it).
    void dragThumb(const ui::Slider& slider, double x, double liftY) {
        // The thumb's rect is taken at the slider's current value, and its centre is converted to
        // window coordinates (a nullptr target).
        const gfx::Rect thumb = slider.thumbRect(slider.bounds(), slider.trackRect(slider.bounds()), slider.value());
        const gfx::Point grab = slider.convertTo(gfx::Point{thumb.origin.x + thumb.size.width / 2,
                                                            thumb.origin.y + thumb.size.height / 2},
                                                 nullptr);
        const gfx::Point to = slider.convertTo(gfx::Point{x, thumb.origin.y + thumb.size.height / 2}, nullptr);
        touches.touchDown(grab);
        // Eight equal horizontal steps along the grab row. From x 100 to 300, each step moves 25
        // points.
        for (int step = 1; step <= 8; ++step) {
            touches.moveTo({grab.x + (to.x - grab.x) * step / 8, grab.y});
        }
        // A negative liftY lifts on the slider's row. Otherwise the finger goes down through the
        // midpoint to liftY before lifting, so the release lands outside the slider.
        if (liftY >= 0) {
            touches.moveTo({to.x, (grab.y + liftY) / 2});
            touches.moveTo({to.x, liftY});
        }
        touches.touchUp();
        driver.advance(0.1);
    }
    void showAndSettle() {
        show();
        // One second covers the show animation; layout then fixes the final frames.
        driver.advance(1.0);
        window->layoutIfNeeded();
    }
};

TEST(ImageMenuTitles, EveryConditionHasItsTitle) {
    const std::vector<std::pair<ImageWeatherType, std::string>> cases = {
        {ImageWeatherType::all, "Background for all conditions"}, {ImageWeatherType::clear, "Clear weather background"},
        {ImageWeatherType::cloudy, "Cloudy weather background"},  {ImageWeatherType::rainy, "Rainy weather background"},
        {ImageWeatherType::stormy, "Stormy weather background"},  {ImageWeatherType::snowy, "Snowy weather background"}};
    for (const auto& [type, title] : cases) {
        // Covers each of the six types, including all.
        EXPECT_EQ(vayuna::imageMenuTitle(type), title);
    }
}

// MARK: Hosting

TEST_F(ImageMenuTest, ANarrowScreenGetsASquareMenuAtItsFullWidthAboveTheTopWithTheCatcherBelowIt) {
    const auto made = menu();
    // At 393 points the menu takes the full width at 320 tall, with its top at −320, so it starts
    // just above the screen, hidden at alpha 0.
    EXPECT_EQ(made->frame(), gfx::Rect({0, -320}, {393, 320}));
    EXPECT_EQ(connected(made->blurEffectView()).cornerRadius(), 0);
    EXPECT_EQ(made->alpha(), 0);
    EXPECT_EQ(connected(made->titleLabel()).alpha(), 0);
    EXPECT_EQ(made->delegate.lock().get(), static_cast<vayuna::ImageMenuDelegate*>(host.get()));

    const auto& subviews = host->view()->subviews();
    const auto at = std::find(subviews.begin(), subviews.end(), made);
    ASSERT_NE(at, subviews.end());
    ASSERT_NE(at, subviews.begin());
    // The catcher must lie directly below the menu in the host's subviews, so a tap outside the
    // menu lands on it.
    EXPECT_EQ(*(at - 1), made->overlay) << "the catcher lies directly below the menu";
    EXPECT_EQ(made->overlay->bounds().size, gfx::Size(5000, 5000));
    // The 5000-point catcher is centred on the 393×852 window's centre, (196.5, 426).
    EXPECT_EQ(made->overlay->center(), gfx::Point(196.5, 426));
    EXPECT_EQ(made->overlay->alpha(), 0);
}

class WideImageMenuTest : public ImageMenuTest {
protected:
    WideImageMenuTest() : ImageMenuTest(820) {}
};

TEST_F(WideImageMenuTest, AWideScreenGetsA400PointMenuCentredWithRoundedCorners) {
    // At 820 points the menu is 400 wide, at x = (820 − 400) / 2 = 210.
    EXPECT_EQ(menu()->frame(), gfx::Rect({210, -320}, {400, 320}));
    const auto backdrop = menu()->blurEffectView();
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->cornerRadius(), 8);
    EXPECT_TRUE(backdrop->clipsToBounds());
}

TEST_F(ImageMenuTest, ShowingSlidesTheMenuDownAndFadesInOneConfirmButtonUnderIt) {
    show();
    // Menu and catcher jump to alpha 1 at once; the slide and the button's fade are timed.
    EXPECT_EQ(menu()->alpha(), 1);
    EXPECT_EQ(menu()->overlay->alpha(), 1);
    ASSERT_TRUE(menu()->confirmButton);
    EXPECT_EQ(menu()->confirmButton->center(), gfx::Point(196.5, 290));
    driver.advance(0.3);
    // After 0.3 s the menu rests with its centre at 45, so its 320-point height spans −115 to 205.
    EXPECT_EQ(menu()->center().y, 45);
    // Still near zero at 0.3 s because the button's fade waits 0.35 s; by 0.8 s it is fully in.
    EXPECT_LT(menu()->confirmButton->presentationAlpha(), 0.01) << "the button waits 0.35 s";
    driver.advance(0.5);
    EXPECT_EQ(menu()->confirmButton->presentationAlpha(), 1);

    show();
    driver.advance(1.0);
    EXPECT_EQ(confirmButtonsShown(), 1u) << "showing twice leaves one confirm button";

    hide();
    driver.advance(1.0);
    EXPECT_FALSE(menu()->isVisible);
    // Hidden, the menu returns above the screen, and both the confirm button and its reference are
    // gone.
    EXPECT_EQ(menu()->center().y, -175.5);
    EXPECT_EQ(menu()->alpha(), 0);
    EXPECT_EQ(menu()->overlay->alpha(), 0);
    EXPECT_EQ(menu()->confirmButton, nullptr);
    EXPECT_EQ(confirmButtonsShown(), 0u);
}

class MenuWithoutDashboard : public ImageMenuTest {
protected:
    MenuWithoutDashboard() : ImageMenuTest(393, false) { host->initialSlot = PickerHostType::changeCity(ImageWeatherType::all); }
};

TEST_F(MenuWithoutDashboard, StopsHigherAndPutsTheConfirmButtonHigherToo) {
    show();
    driver.advance(1.0);
    // Without a dashboard the menu stops at centre 10 rather than 45, and the confirm button sits
    // at 246.5 rather than 290.
    EXPECT_EQ(menu()->center().y, 10);
    EXPECT_EQ(menu()->confirmButton->center(), gfx::Point(196.5, 246.5));
}

TEST_F(ImageMenuTest, ShowingAgainBeforeTheHideEndsKeepsTheMenuTheCatcherAndTheNewConfirmButton) {
    show();
    driver.advance(1.0);
    hide();
    // The hide is interrupted 0.1 s in by a second show.
    driver.advance(0.1);
    show();
    // The button taken right after the second show must be the same one found a second later, with
    // only one in the host view.
    const auto confirm = menu()->confirmButton;
    driver.advance(1.0);
    EXPECT_EQ(menu()->alpha(), 1);
    EXPECT_EQ(menu()->overlay->alpha(), 1) << "a tap outside must still reach the catcher";
    EXPECT_EQ(menu()->center().y, 45);
    ASSERT_TRUE(menu()->confirmButton);
    EXPECT_EQ(menu()->confirmButton, confirm);
    EXPECT_EQ(menu()->confirmButton->superview(), host->view());
    EXPECT_EQ(confirmButtonsShown(), 1u);
}

TEST_F(ImageMenuTest, ATapOutsideTheShownMenuHidesItAndTheConfirmButtonHidesItToo) {
    show();
    driver.advance(1.0);
    // (200, 700) lies far below the shown menu's bottom edge at 205, so the tap lands on the
    // catcher.
    touches.tap({200, 700});
    driver.advance(1.0);
    EXPECT_FALSE(menu()->isVisible);
    EXPECT_EQ(menu()->center().y, -175.5);

    show();
    driver.advance(1.0);
    // The confirm button's inner button is tapped. Only one of the two hides in this test goes
    // through the host's hideImageMenu, so hides is 1.
    touches.tap(connected(connected(menu()->confirmButton).button()));
    driver.advance(1.0);
    EXPECT_FALSE(menu()->isVisible);
    EXPECT_EQ(host->hides, 1);
    EXPECT_EQ(confirmButtonsShown(), 0u);
}

TEST_F(ImageMenuTest, TheCameraOverlayLeavesOutTheMenuTheConfirmButtonAndTheBackground) {
    store(clearSlot, Background{});
    // A green photo fills the background picture, so any green in the snapshot would mean the
    // background was captured.
    host->background->backgroundImage()->setImage(background_testing::photo(gfx::Color::green(), {393, 852}));
    auto text = ui::Label::create({{20, 600}, {200, 40}});
    text->setText("Sunny");
    text->setTextColor(gfx::Color::white());
    host->view()->addSubview(text);
    show();
    driver.advance(1.0);

    const auto overlay = std::dynamic_pointer_cast<ui::ImageView>(host->cameraOverlayView());
    ASSERT_TRUE(overlay);
    const gfx::Image picture = overlay->image();
    // Pixel width over 393 gives the screen scale; the assertion checks that it divides evenly.
    const int scale = picture.pixelWidth() / 393;
    ASSERT_EQ(picture.pixelWidth(), 393 * scale) << "the screen's scale";
    // The menu's and the confirm button's white marks lie in the top 400 points; the text lies lower.
    bool greenShows = false;
    bool whiteAbove = false;
    // Samples every third point of the whole screen, scaled to pixels.
    for (int y = 0; y < 852; y += 3) {
        for (int x = 0; x < 393; x += 3) {
            const gfx::Color pixel = picture.pixelAt(x * scale, y * scale);
            greenShows = greenShows || (pixel.greenComponent() > 0.5 && pixel.redComponent() < 0.2);
            // Reddish, opaque pixels in the top 400 points would be the menu's or the confirm
            // button's white marks.
            whiteAbove = whiteAbove || (y < 400 && pixel.redComponent() > 0.5 && pixel.alphaComponent() > 0.5);
        }
    }
    EXPECT_FALSE(greenShows) << "the background picture is left out";
    EXPECT_FALSE(whiteAbove) << "the menu and the confirm button are left out";
    bool textShows = false;
    // Scans row 620, inside the label's frame from x 20 to 219, for any white text pixel.
    for (int x = 20; x < 220 && !textShows; ++x) {
        const gfx::Color pixel = picture.pixelAt(x * scale, 620 * scale);
        textShows = pixel.redComponent() > 0.5 && pixel.alphaComponent() > 0.5;
    }
    EXPECT_TRUE(textShows);
    // After the snapshot, the menu, the confirm button and the background picture are all visible
    // again.
    EXPECT_FALSE(menu()->isHidden());
    const auto confirm = menu()->confirmButton;
    const auto backgroundPicture = host->background->backgroundImage();
    ASSERT_TRUE(confirm && backgroundPicture);
    EXPECT_FALSE(confirm->isHidden());
    EXPECT_FALSE(backgroundPicture->isHidden());
}

// MARK: Sliders and their stores

TEST_F(ImageMenuEdits, SlidersActLiveAndStoreOnlyWhenReleasedInside) {
    struct Case {
        const char* name;
        bool blur;
        bool releaseInside;
    };
    // Each control is dragged to its right end and released either on its row or far below it, at
    // window y 800.
    for (const Case c : {Case{"blur inside", true, true}, Case{"blur outside", true, false},
                         Case{"brightness inside", false, true}, Case{"brightness outside", false, false}}) {
        SCOPED_TRACE(c.name);
        Background before;
        before.brightnessSetting = 0.3f;
        // Stores brightness 0.3 and refreshes, so each case starts from the same stored slot and
        // slider values.
        store(clearSlot, before);
        menu()->refreshControls();
        showAndSettle();
        ui::Slider& slider = c.blur ? blurSlider() : brightnessSlider();
        dragThumb(slider, slider.bounds().size.width, c.releaseInside ? -1 : 800);
        EXPECT_EQ(slider.value(), 1.0f);
        if (c.blur) {
            // A full blur slider shows as a fraction of 0.5, half the slider's value.
            EXPECT_DOUBLE_EQ(blurShown(), 0.5) << "the live blur shows half the slider";
        } else {
            // At full brightness the layer has alpha 0.1 with red 1; only those two components are
            // checked.
            EXPECT_NEAR(brightnessLayerColour()->alphaComponent(), 0.1, 1e-6);
            EXPECT_EQ(brightnessLayerColour()->redComponent(), 1.0);
        }
        Background expected = before;
        // Only a release inside stores the dragged field as 1.0; a release outside leaves the
        // stored slot as it was.
        if (c.releaseInside) {
            (c.blur ? expected.blurSetting : expected.brightnessSetting) = 1.0f;
        }
        EXPECT_EQ(stored(clearSlot), expected);
        // Hides between cases so the next case's show starts from the resting place above the
        // screen.
        hide();
        driver.advance(1.0);
    }
}

TEST_F(ImageMenuEdits, ASliderWriteTouchesOnlyItsFieldOfItsSlotAlsoInTheFirstLaunchOfAVersion) {
    auto set = vayuna::AppSettings::storedBackgrounds(PickerHostType::Screen::mainScreen);
    set.background(ImageWeatherType::clear).brightnessSetting = 0.2f;
    set.background(ImageWeatherType::rainy).brightnessSetting = 0.9f;
    vayuna::AppSettings::setBackgrounds(PickerHostType::Screen::mainScreen, set);
    // Launch count 1 makes this the version's first launch, so the slider shows the default 0.6
    // instead of the stored 0.2.
    vayuna::AppSettings::setLaunchCountForVersion(1);
    menu()->refreshControls();
    EXPECT_FLOAT_EQ(brightnessSlider().value(), 0.6f) << "the first launch shows the default";
    showAndSettle();
    // Dragged to the middle and released on its row, so the blur is stored at about 0.5.
    dragThumb(blurSlider(), blurSlider().bounds().size.width / 2, -1);

    const auto after = vayuna::AppSettings::storedBackgrounds(PickerHostType::Screen::mainScreen);
    EXPECT_NEAR(after.background(ImageWeatherType::clear).blurSetting, 0.5f, 0.05f);
    // Clear's stored brightness stays 0.2 though the slider showed 0.6: only the dragged field is
    // written. The rainy and cloudy slots stay untouched.
    EXPECT_EQ(after.background(ImageWeatherType::clear).brightnessSetting, 0.2f);
    EXPECT_EQ(after.background(ImageWeatherType::rainy).brightnessSetting, 0.9f);
    EXPECT_EQ(after.background(ImageWeatherType::cloudy), Background{});
}

TEST_F(ImageMenuEdits, RefreshShowsTheStoredSlotAndPushesTheBlurOnlyWhereTheHostSaysSo) {
    Background slot;
    slot.blurSetting = 0.4f;
    slot.brightnessSetting = 0.0f;
    slot.enableShadows = true;
    store(clearSlot, slot);
    (void)menu();
    for (const bool pushes : {true, false}) {
        SCOPED_TRACE(pushes ? "main page" : "forecast page");
        // Presetting 0.125 shows whether the refresh overwrote the blur: 0.4 stored shows as 0.2
        // when pushed and stays 0.125 when not.
        host->background->blurAnimator()->setFractionComplete(0.125);
        host->showsStoredBlur = pushes;
        host->foreground->shadows.clear();
        menu()->refreshControls();
        EXPECT_FLOAT_EQ(blurSlider().value(), 0.4f);
        EXPECT_NEAR(blurShown(), pushes ? 0.2 : 0.125, 1e-6);
        EXPECT_FLOAT_EQ(brightnessSlider().value(), 0.0f);
        EXPECT_EQ(*brightnessLayerColour(),
                  gfx::Color::black().withAlphaComponent(0.5));
        // Shadows are applied once on each refresh, whichever page hosts the menu.
        EXPECT_THAT(host->foreground->shadows, ElementsAre(true));
    }
}

TEST_F(ImageMenuEdits, StoredValuesOutOfRangeShowAtTheSlidersEndsAndStayStored) {
    Background slot;
    slot.blurSetting = 7.5f;
    slot.brightnessSetting = -3.0f;
    store(clearSlot, slot);
    menu()->refreshControls();
    // A stored 7.5 shows as 1 on the blur slider and as 0.5 blur; a stored −3 shows as 0
    // brightness.
    EXPECT_EQ(blurSlider().value(), 1.0f);
    EXPECT_DOUBLE_EQ(blurShown(), 0.5);
    EXPECT_EQ(brightnessSlider().value(), 0.0f);
    // Refreshing writes nothing back, so the out-of-range values stay stored.
    EXPECT_EQ(stored(clearSlot), slot);
}

TEST_F(ImageMenuEdits, TheTitleFollowsTheSlotAndShowsOnceSet) {
    menu()->hostType = PickerHostType::mainScreen(ImageWeatherType::snowy);
    menu()->updateTitle();
    EXPECT_EQ(title().text(), "Snowy weather background");
    // The title starts at alpha 0 when the menu is made; updateTitle sets its text and shows it.
    EXPECT_EQ(title().alpha(), 1);
}

// MARK: Reset

std::vector<std::string> titles(const ui::AlertController& alert) {
    // Collects the alert's action titles in order, for matching against expected lists.
    std::vector<std::string> found;
    for (const auto& action : alert.actions()) {
        found.push_back(action->title());
    }
    return found;
}

TEST_F(ImageMenuEdits, TheResetAlertOffersOnlyWhatWouldChange) {
    Background shadowed;
    shadowed.enableShadows = true;
    Background tinted;
    tinted.textBrightness = 0.5f;
    Background blurred;
    blurred.blurSetting = 0.3f;
    blurred.brightnessSetting = 0.9f;
    Background photo;
    photo.customBackground = true;
    photo.textColor = gfx::Color::blue();
    struct Case {
        const char* name;
        Background slot;
        std::vector<std::string> actions;
    };
    const std::string all = "Reset background and effects";
    // A default slot and one differing only in shadows present no alert. Otherwise the reset-all
    // action comes first, then one action per changed group, then Cancel.
    for (const Case& c : {Case{"default", Background{}, {}}, Case{"only shadows", shadowed, {}},
                          Case{"text brightness", tinted, {all, "Reset colors", "Cancel"}},
                          Case{"blur and brightness", blurred,
                               {all, "Reset blur effect", "Reset brightness effect", "Cancel"}},
                          Case{"photo and colour", photo, {all, "Reset background", "Reset colors", "Cancel"}}}) {
        SCOPED_TRACE(c.name);
        host->presented.clear();
        store(clearSlot, c.slot);
        menu()->resetButton(blurSlider());
        if (c.actions.empty()) {
            EXPECT_TRUE(host->presented.empty());
            continue;
        }
        const auto alert = host->lastAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "Reset Selection");
        EXPECT_EQ(alert->preferredStyle(), ui::AlertControllerStyle::alert);
        EXPECT_THAT(titles(*alert), ElementsAreArray(c.actions));
        // The first action, reset all, is destructive in every case that shows an alert.
        EXPECT_EQ(alert->actions().front()->style(), ui::AlertActionStyle::destructive);
    }
}

TEST_F(ImageMenuEdits, ResettingEverythingTurnsShadowsOnAndShowsTheBuiltInPicture) {
    Background slot;
    slot.customBackground = true;
    slot.blurSetting = 0.7f;
    slot.brightnessSetting = 0.1f;
    slot.textColor = gfx::Color::green();
    slot.textBrightness = 0.2f;
    const auto rainy = PickerHostType::mainScreen(ImageWeatherType::rainy);
    store(rainy, slot);
    menu()->hostType = rainy;
    menu()->presentResetOptions();
    const auto alert = host->lastAlert();
    ASSERT_TRUE(alert && !alert->actions().empty());
    // Runs reset all directly. The slot becomes the default with shadows turned on, and the rain
    // condition's built-in picture is shown.
    alert->actions().front()->perform();

    Background expected;
    expected.enableShadows = true;
    EXPECT_EQ(stored(rainy), expected);
    EXPECT_TRUE(isAsset(pictureShown(), "bglight_rain"));
    EXPECT_EQ(blurSlider().value(), 0.0f);
    // Resetting a single condition's slot leaves the menu open; hides stays 0.
    EXPECT_EQ(host->hides, 0) << "a single condition's menu stays open";
}

TEST_F(ImageMenuEdits, ResettingTheAllConditionsPictureHidesTheMenu) {
    Background slot;
    slot.customBackground = true;
    slot.blurSetting = 0.5f;
    const auto all = PickerHostType::mainScreen(ImageWeatherType::all);
    store(all, slot);
    menu()->hostType = all;
    showAndSettle();
    menu()->presentResetOptions();
    // Only "Reset background" is run, so customBackground clears while the blur stays 0.5. The
    // built-in picture appears and the menu hides once.
    ASSERT_TRUE(host->lastAlert()->tapAction("Reset background"));
    EXPECT_FALSE(stored(all).customBackground);
    EXPECT_EQ(stored(all).blurSetting, 0.5f) << "only the picture is reset";
    EXPECT_TRUE(isAsset(pictureShown(), "bg3clear"));
    EXPECT_EQ(host->hides, 1);
    EXPECT_FALSE(menu()->isVisible);
}

TEST_F(ImageMenuEdits, TheResetHandlersDoNothingOnceTheMenuIsGone) {
    Background slot;
    slot.blurSetting = 0.5f;
    store(clearSlot, slot);
    menu()->presentResetOptions();
    const auto alert = host->lastAlert();
    ASSERT_TRUE(alert);
    // The menu is removed from the host view with its catcher and released by the host, and then
    // the reset action runs. The stored slot must stay unchanged.
    menu()->removeFromSuperview();
    menu()->overlay->removeFromSuperview();
    host->menu = nullptr;
    alert->actions().front()->perform();
    EXPECT_EQ(stored(clearSlot), slot);
}

TEST_F(ImageMenuEdits, TheCameraButtonAsksWhetherToOverlayTheWeather) {
    menu()->cameraButton(blurSlider());
    const auto alert = host->lastAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Add Overlay?");
    EXPECT_EQ(alert->message(), "Overlay the weather on top of the camera to see how the picture would fit?");
    // The prompt offers exactly these two actions in this order, with no Cancel.
    EXPECT_THAT(titles(*alert), ElementsAre("Camera only", "Add overlay"));
}

} // namespace

// MARK: The text colour

namespace {

TEST_F(ImageMenuEdits, TheColourPickerSitsOverTheMenusLowerPartAndKeepsItsFirstFrame) {
    // The picker is 393 × 150 at y 201 within the menu, starts hidden, and has the menu as its
    // delegate.
    EXPECT_EQ(picker().frame(), gfx::Rect({0, 201}, {393, 150}));
    EXPECT_EQ(picker().superview(), menu());
    EXPECT_EQ(picker().alpha(), 0);
    EXPECT_EQ(picker().delegate().get(), static_cast<vayuna::ColorPickerDelegate*>(menu().get()));
    // Resizing the menu afterwards must leave the picker's frame unchanged.
    menu()->setFrame({{0, -320}, {300, 320}});
    EXPECT_EQ(picker().frame(), gfx::Rect({0, 201}, {393, 150}));
}

TEST_F(ImageMenuEdits, RefreshLoadsTheSlotsColourIntoThePickerAndShowsItOnTheForeground) {
    struct Case {
        const char* name;
        gfx::Color colour;
        float brightness;
        gfx::Color shown;
    };
    // Brightness 1 shows white and brightness 0 shows black, whatever the colour; 0.5 shows the
    // picked colour itself.
    for (const Case& c : {Case{"default", gfx::Color::red(), 1.0f, gfx::Color::white()},
                          Case{"red as picked", gfx::Color::red(), 0.5f, gfx::Color::red()},
                          Case{"any colour at 0", gfx::Color::blue(), 0.0f, gfx::Color::black()}}) {
        SCOPED_TRACE(c.name);
        Background slot;
        slot.textColor = c.colour;
        slot.textBrightness = c.brightness;
        slot.enableShadows = true;
        store(clearSlot, slot);
        host->foreground->colours.clear();
        menu()->refreshControls();
        EXPECT_FLOAT_EQ(connected(picker().brightnessSlider()).value(), c.brightness);
        EXPECT_EQ(picker().colorValue(), c.colour);
        EXPECT_TRUE(connected(picker().shadowsSwitch()).isOn());
        // The last colour applied to the foreground is the one compared.
        ASSERT_FALSE(host->foreground->colours.empty());
        const gfx::Color shown = host->foreground->colours.back();
        EXPECT_NEAR(shown.redComponent(), c.shown.redComponent(), 1e-6);
        EXPECT_NEAR(shown.greenComponent(), c.shown.greenComponent(), 1e-6);
        EXPECT_NEAR(shown.blueComponent(), c.shown.blueComponent(), 1e-6);
        // The picker takes the slot's brightness, colour and shadows, and nothing is stored.
        EXPECT_EQ(stored(clearSlot), slot) << "a refresh stores nothing";
    }
}

TEST_F(ImageMenuEdits, ThePickersReportsStoreOneFieldEachAndOnlyThePreviewGoesUnstored) {
    Background slot;
    slot.blurSetting = 0.4f;
    store(clearSlot, slot);
    (void)menu();
    // Cleared so only the toggle below can add a shadow entry.
    host->foreground->shadows.clear();

    // A colour update only previews on the foreground; the stored slot stays as it was.
    menu()->colorPickerDidUpdateColor(gfx::Color::green());
    EXPECT_THAT(host->foreground->colours, ::testing::Contains(gfx::Color::green()));
    EXPECT_EQ(stored(clearSlot), slot);

    // Each report after the preview stores exactly one field, which the test adds to its copy of
    // slot before comparing.
    menu()->colorPickerDidSelectColor(gfx::Color::green());
    slot.textColor = gfx::Color::green();
    EXPECT_EQ(stored(clearSlot), slot);

    menu()->colorPickerDidChangeTextBrightness(0.25);
    slot.textBrightness = 0.25f;
    EXPECT_EQ(stored(clearSlot), slot);

    menu()->colorPickerDidToggleShadows(true);
    slot.enableShadows = true;
    EXPECT_EQ(stored(clearSlot), slot);
    EXPECT_THAT(host->foreground->shadows, ElementsAre(true));
}

TEST_F(ImageMenuEdits, TheTextButtonSwapsTheRowsForThePickerAndOkSwapsThemBack) {
    showAndSettle();
    const auto stack = menu()->verticalStackView();
    ASSERT_TRUE(stack);
    // After 0.5 s the picker is shown and every non-label row of the stack fades to 0. Labels stay
    // at 1, and the hue band restarts at 0.
    menu()->textColorButton(blurSlider());
    driver.advance(0.5);
    EXPECT_EQ(picker().alpha(), 1);
    for (const auto& row : stack->arrangedSubviews()) {
        EXPECT_EQ(row->alpha(), std::dynamic_pointer_cast<ui::Label>(row) ? 1.0 : 0.0) << "labels stay";
    }
    EXPECT_EQ(picker().colorPickerView()->currentHueValue(), 0) << "a fresh hue band";

    // Confirming hides the picker and brings every row back to 1 after 0.5 s.
    menu()->colorPickerDidConfirm();
    driver.advance(0.5);
    EXPECT_EQ(picker().alpha(), 0);
    for (const auto& row : stack->arrangedSubviews()) {
        EXPECT_EQ(row->alpha(), 1.0);
    }

    menu()->textColorButton(blurSlider());
    driver.advance(0.5);
    // Hiding the menu while the picker is out also puts the picker away and restores the rows.
    hide();
    driver.advance(1.0);
    EXPECT_EQ(picker().alpha(), 0) << "a hide puts the picker away";
    for (const auto& row : stack->arrangedSubviews()) {
        EXPECT_EQ(row->alpha(), 1.0);
    }
}

} // namespace
