/*
 * Tests the weather-condition dashboard panel by building one the way its host does, inside a
 * 400×800 window whose time and touches come from a test driver. Each test stores the main
 * screen's single-background flag before it makes a dashboard, because what the panel shows
 * follows that flag. The fixture registers the dashboard's interface files and writes a hexagon
 * picture into the asset catalogue before any dashboard loads, so mask and hit tests see that
 * shape rather than a plain square. Time moves only through driver.advance, so every animation
 * check names exact seconds.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "dispatch/TestDriver.h"
#include "graphics/ImageContext.h"
#include "ui/EventDispatcher.h"
#include "ui/NibRegistry.h"
#include "ui/SyntheticTouches.h"
#include "ui/Window.h"

#include "BackgroundFixture.h"
#include "backgrounds/Dashboard.h"
#include "backgrounds/DashboardInterfaceFiles.h"
#include "shell/AppSettings.h"

namespace {

using vayuna::Dashboard;
using vayuna::DashboardButton;
using vayuna::DashboardStatus;
using vayuna::ImageWeatherType;
using vayuna::PickerHostType;

// Reads the main screen's whole stored background set, changes only its pre-migration
// single-background flag, and writes the set back, so the other stored fields keep their values;
// std::nullopt leaves the flag unset.
void storeSingleBackground(std::optional<bool> flag) {
    auto set = vayuna::AppSettings::storedBackgrounds(PickerHostType::Screen::mainScreen);
    set.singleBackground_preMigration = flag;
    vayuna::AppSettings::setMainscreenBackgrounds(set);
}

class DashboardTest : public background_testing::BackgroundTest {
protected:
    // Both steps must come before makeDashboard loads "ImageDashboard", so they run in the
    // constructor ahead of every test body.
    DashboardTest() {
        vayuna::registerDashboardInterfaceFiles();
        writePolygon();
    }

    // The panel's shape as the product draws it (the fixture's pictures are plain squares): a
    // pointed-top hexagon filling its square, transparent outside.
    static void writePolygon() {
        // A 120×120 context at scale 1.0, so the written PNG is 120×120 pixels.
        gfx::ImageContext context({120, 120}, {.scale = 1.0});
        std::vector<gfx::Point> corners;
        for (int i = 0; i < 6; ++i) {
            // i = 0 gives −π/2, the corner (60, 0) at the top centre; each step adds 60°. The left
            // and right corners land at x = 60 ± 60·cos 30° ≈ 8 and 112, so the square's corners
            // stay transparent.
            const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 3;
            corners.push_back({60 + 60 * std::cos(angle), 60 + 60 * std::sin(angle)});
        }
        // Filled black on a transparent context, so only the hexagon is opaque.
        context.canvas().fill(gfx::Path::polygon(corners), gfx::Color::black());
        writeFile(gfx::ImageAssetCatalogue::shared().rootDirectory() / "images/dashboardPolygon.png",
                  *context.image().pngData());
    }

    // A dashboard as its host makes one: loaded, placed, set up, in the window.
    std::shared_ptr<Dashboard> makeDashboard() {
        // The frame puts a 400-point square 200 points down the window. Window point (5, 205) is
        // therefore dashboard point (5, 5), near its top-left corner.
        auto dashboard = vayuna::loadDashboardFile<Dashboard>("ImageDashboard");
        dashboard->setFrame({0, 200, 400, 400});
        dashboard->setHostType(PickerHostType::mainScreen(ImageWeatherType::rainy));
        // setup runs after the frame and host type are set, and before the dashboard joins the
        // window.
        dashboard->setup();
        window->addSubview(dashboard);
        // Lays out now so the subviews' frames and centres are final before tests read them.
        window->layoutIfNeeded();
        return dashboard;
    }

    // Declaration order matters: window is built before dispatcher, and driver and dispatcher
    // before touches, which is built from both.
    dispatch::TestDriver driver;
    std::shared_ptr<ui::Window> window = ui::Window::create({400, 800}, 1.0);
    ui::EventDispatcher dispatcher{window};
    ui::SyntheticTouches touches{dispatcher, driver};
};

TEST_F(DashboardTest, SetUpHidesThePanelMasksItsBackingAndGivesEachButtonItsConditionAndTap) {
    storeSingleBackground(false);
    const auto dashboard = makeDashboard();
    // Setup leaves the panel at alpha 0 even though it is already in the window.
    EXPECT_EQ(dashboard->alpha(), 0);
    const auto blur = dashboard->blurEffectView();
    const auto picture = dashboard->storyboardBackground();
    ASSERT_NE(blur, nullptr);
    ASSERT_NE(picture, nullptr);
    // The blur view must carry an image mask; picture, labels and their 0.4 shadow are checked
    // next.
    const std::optional<ui::Mask> mask = blur->mask();
    EXPECT_TRUE(mask && mask->kind == ui::Mask::Kind::image);
    EXPECT_TRUE(picture->isHidden());
    for (const auto& label : dashboard->allLabels()) {
        EXPECT_TRUE(label->isHidden());
        EXPECT_EQ(label->shadowOpacity(), 0.4);
    }

    std::vector<std::shared_ptr<DashboardButton>> previewed;
    // Records every button the dashboard asks to preview, in order, so the taps below can be
    // matched one for one.
    dashboard->previewBackground = [&](const std::shared_ptr<DashboardButton>& button) { previewed.push_back(button); };
    dashboard->setAlpha(1);
    // 1.2 s lets any show animation finish before buttons are tapped.
    driver.advance(1.2);
    const auto buttons = dashboard->allImages();
    ASSERT_EQ(buttons.size(), 6u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Buttons come in the order of allImageWeatherTypes. Each carries the main-screen host
        // type and the built-in picture of its condition.
        EXPECT_EQ(buttons[i]->hostType(), PickerHostType::mainScreen(vayuna::allImageWeatherTypes[i]));
        EXPECT_TRUE(isAsset(buttons[i]->imageView()->image(),
                            std::string(vayuna::builtInBackgroundName(vayuna::allImageWeatherTypes[i]))));
    }
    // Spread out: the middle button is faded away; each of the others takes its own taps.
    for (std::size_t i = 1; i < buttons.size(); ++i) {
        // Index 0 is skipped: with the flag false the middle button is faded out, per the comment
        // above.
        touches.tap(*buttons[i]);
        driver.advance(0.1);
    }
    // Five taps must give exactly five previews, each the tapped button in tap order.
    ASSERT_EQ(previewed.size(), 5u);
    for (std::size_t i = 1; i < buttons.size(); ++i) {
        EXPECT_EQ(previewed[i - 1], buttons[i]);
    }
}

TEST_F(DashboardTest, TheFlagGathersTheButtonsOntoTheMiddleOneOrSpreadsThemOut) {
    // Each pass builds a fresh dashboard and removes it at the end, so the window holds only one
    // at a time.
    for (const bool single : {true, false}) {
        SCOPED_TRACE(single);
        storeSingleBackground(single);
        const auto dashboard = makeDashboard();
        // 1.1 s lets the gather or spread animation settle before positions are read.
        driver.advance(1.1);
        const auto middle = dashboard->imageCenter();
        EXPECT_EQ(middle->alpha(), single ? 1 : 0);
        EXPECT_TRUE(middle->presentationTransform().isIdentity());
        for (const auto& button : dashboard->weatherImages()) {
            const gfx::AffineTransform moved = button->presentationTransform();
            // Adds the presentation translation to the model centre, so a button is judged where
            // it is drawn. With the flag on, that point must coincide with the middle button's
            // centre.
            const gfx::Point drawn{button->center().x + moved.tx, button->center().y + moved.ty};
            if (single) {
                EXPECT_NEAR(drawn.x, middle->center().x, 1e-6);
                EXPECT_NEAR(drawn.y, middle->center().y, 1e-6);
                EXPECT_EQ(button->alpha(), 0);
            } else {
                // Spread out, the weather buttons keep an identity transform and full alpha.
                EXPECT_TRUE(button->transform().isIdentity());
                EXPECT_EQ(button->alpha(), 1);
            }
        }
        EXPECT_EQ(dashboard->labelCenter()->alpha(), single ? 1 : 0);
        for (const auto& label : dashboard->weatherLabels()) {
            EXPECT_EQ(label->alpha(), single ? 0 : 1);
            EXPECT_EQ(label->isHidden(), single);
        }

        // Only the labels of the flag in effect are shown or hidden.
        for (const auto& label : dashboard->allLabels()) {
            // Hides every label first, so setLabelsVisible(true) can be seen showing only the set
            // that matches the flag: the centre label when single, the weather labels otherwise.
            label->setHidden(true);
        }
        dashboard->setLabelsVisible(true);
        EXPECT_EQ(dashboard->labelCenter()->isHidden(), !single);
        for (const auto& label : dashboard->weatherLabels()) {
            EXPECT_EQ(label->isHidden(), single);
        }
        // Removing the dashboard keeps the next pass's hit tests and subviews from meeting this
        // one.
        dashboard->removeFromSuperview();
    }
}

TEST_F(DashboardTest, TheSwitchComesWithTheDisplayedStatusAboveThePanelAndGoesWithAnyOther) {
    storeSingleBackground(true);
    const auto dashboard = makeDashboard();
    dashboard->setAlpha(1);
    dashboard->setDashboardStatus(DashboardStatus::hidden());
    // While the status is hidden there is no switch row at all.
    EXPECT_FALSE(dashboard->dashboardSwitch());

    dashboard->setDashboardStatus(DashboardStatus::displayed());
    const auto row = dashboard->dashboardSwitch();
    const auto middle = dashboard->imageCenter();
    ASSERT_NE(row, nullptr);
    ASSERT_NE(middle, nullptr);
    const auto toggle = row->imageSwitch();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(row->superview(), dashboard);
    EXPECT_EQ(row->center().x, middle->center().x);
    // In the dashboard's coordinates the row's centre sits at 15 minus its height. A 40-point row
    // centres at −25 and spans −45 to −5, wholly above the panel's top edge.
    EXPECT_EQ(row->center().y, 15 - row->bounds().size.height);
    // The toggle starts on because the stored flag is true.
    EXPECT_TRUE(toggle->isOn());
    // Faded in after 0.3 s, over 0.2 s.
    driver.advance(0.3);
    EXPECT_EQ(row->presentationAlpha(), 0);
    driver.advance(0.1);
    EXPECT_NEAR(row->presentationAlpha(), 0.5, 0.1);
    driver.advance(0.1);
    EXPECT_EQ(row->presentationAlpha(), 1);

    // Any status other than displayed removes the row within 0.01 s, both from the dashboard's
    // accessor and from its superview.
    dashboard->setDashboardStatus(DashboardStatus::animating());
    driver.advance(0.01);
    EXPECT_FALSE(dashboard->dashboardSwitch());
    EXPECT_FALSE(row->superview());
}

TEST_F(DashboardTest, ASecondSwitchChangeWithinASecondSnapsBackAndStoresNothing) {
    storeSingleBackground(false);
    const auto dashboard = makeDashboard();
    dashboard->setAlpha(1);
    dashboard->setDashboardStatus(DashboardStatus::displayed());
    driver.advance(0.6);
    const auto toggle = dashboard->dashboardSwitch()->imageSwitch();

    // The first change is always taken: its clock starts 1000 s back.
    touches.tap(*toggle);
    driver.advance(0.5);
    // The stored flag was false, so the first tap flips it to true and the toggle follows.
    EXPECT_EQ(vayuna::AppSettings::mainscreenBackgrounds().singleBackground_preMigration, true);
    EXPECT_TRUE(toggle->isOn());

    // 0.5 s after the first change, inside the one-second window: the toggle is put back on and
    // the store stays true.
    touches.tap(*toggle);
    EXPECT_EQ(vayuna::AppSettings::mainscreenBackgrounds().singleBackground_preMigration, true);
    EXPECT_TRUE(toggle->isOn());

    // 1.5 s after the first change, the next tap is taken and stores false.
    driver.advance(1.0);
    touches.tap(*toggle);
    EXPECT_EQ(vayuna::AppSettings::mainscreenBackgrounds().singleBackground_preMigration, false);
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(DashboardTest, TouchesReachTheSwitchAboveThePanelAndOutsideThePolygonDismiss) {
    storeSingleBackground(false);
    const auto dashboard = makeDashboard();
    int dismissals = 0;
    dashboard->dismissSelf = [&] { ++dismissals; };
    dashboard->setAlpha(1);
    dashboard->setDashboardStatus(DashboardStatus::displayed());
    driver.advance(0.6);
    window->layoutIfNeeded();

    const auto toggle = dashboard->dashboardSwitch()->imageSwitch();
    // A point 10 points below the toggle's top, at its middle, converted to window coordinates.
    // The assertion below shows it lies above the dashboard's frame, yet the hit test must still
    // find the toggle.
    const gfx::Point onSwitch = window->convertFrom(gfx::Point{toggle->bounds().size.width / 2, 10}, toggle.get());
    ASSERT_LT(onSwitch.y, dashboard->frame().origin.y);
    EXPECT_EQ(window->hitTest(onSwitch), toggle);

    // The square's corner is outside the hexagon; between the buttons inside it is the panel.
    touches.tap({5, 205});
    EXPECT_EQ(dismissals, 1);
    touches.tap({200, 290});
    EXPECT_EQ(dismissals, 1);

    // Without its switch a faded panel hands nothing on.
    dashboard->setDashboardStatus(DashboardStatus::hidden());
    driver.advance(0.01);
    // Once hidden, the same point is no longer handed to the switch and hits the window itself.
    EXPECT_EQ(window->hitTest(onSwitch), window);
}

TEST_F(DashboardTest, RoundMasksSizeEachPictureOnceForItsProportionsAndASizelessOneByOne) {
    storeSingleBackground(false);
    const auto dashboard = makeDashboard();
    const auto buttons = dashboard->allImages();
    // Every button is square, so its width serves as the side.
    const double side = buttons[1]->bounds().size.width;
    // A 3:2 photo, 1200×800, in button 1; button 2 gets an empty image with no size.
    buttons[1]->imageView()->setImage(background_testing::photo(gfx::Color::red(), {1200, 800}));
    buttons[2]->imageView()->setImage(gfx::Image());
    // Runs layoutMask and layout twice, so the checks show that a second pass does not size the
    // picture again.
    for (int pass = 0; pass < 2; ++pass) {
        dashboard->layoutMask();
        window->layoutIfNeeded();
    }
    EXPECT_EQ(buttons[1]->mask(), ui::Mask::ellipse(buttons[1]->bounds()));
    // 1200 / 800 = 1.5, so the image view of button 1 is 1.5 × side on both axes, centred in the
    // button under its round mask.
    EXPECT_NEAR(buttons[1]->imageView()->bounds().size.width, 1.5 * side, 1e-6);
    EXPECT_NEAR(buttons[1]->imageView()->bounds().size.height, 1.5 * side, 1e-6);
    EXPECT_EQ(buttons[1]->imageView()->center(), (gfx::Point{side / 2, side / 2}));
    // The sizeless image leaves its image view exactly one side square.
    EXPECT_EQ(buttons[2]->imageView()->bounds().size, (gfx::Size{side, side}));
}

} // namespace
