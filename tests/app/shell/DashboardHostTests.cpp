/*
 * Tests the pager's background dashboard: opening and closing it with the change-image button and
 * an outside tap, previewing a condition through the image menu, the single-picture switch, and
 * rebuilding after a rotation. The fixture saves a city and installs the sample weather service
 * through a member initialised before the pager, so no alert covers the pages. Each test then
 * drives the window with synthetic touches on the virtual clock. The tests read the dashboard's
 * status kind, the pager's paging flag and the shown picture's identity to check each step.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "ui/ScrollView.h"

#include "ShellTestSupport.h"
#include "backgrounds/BackgroundImageStore.h"
#include "backgrounds/Dashboard.h"
#include "backgrounds/ImageMenu.h"
#include "shell/SampleWeatherService.h"
#include "shell/WeatherViewController.h"

namespace {

using Kind = vayuna::DashboardStatus::Kind;
using vayuna::ImageWeatherType;
using vayuna::PickerHostType;

// The pager over the recorded sample's weather for a saved city, so no alert comes over the pages.
class DashboardHostTest : public ::testing::Test {
protected:
    // One second lets the pager's opening work settle before a test taps.
    DashboardHostTest() { driver.advance(1.0); }
    ~DashboardHostTest() override {
        // Removes the sample service and the background settings the switch may have written.
        weather::WeatherService::setShared(nullptr);
        (void)shell_test::StoredState::standard()->removeObject(vayuna::AppSettings::mainscreenBackgroundsKey);
    }

    // Also starts from the default background set, which the switch writes.
    static bool quietWeather() {
        (void)shell_test::StoredState::standard()->removeObject(vayuna::AppSettings::mainscreenBackgroundsKey);
        weather::WeatherService::setShared(vayuna::SampleWeatherService::create());
        return stratocore::DataPersistor::saveCity("Los Angeles", {34.05, -118.24}).hasValue();
    }
    std::shared_ptr<vayuna::Dashboard> dashboard() const { return shown.pager->dashboardMenu(); }
    std::shared_ptr<ui::View> changeImageButton() const { return shown.pager->mainPage()->changeImageButton(); }
    // Reads the first scroll view among the pager's subviews. Records a failure if there is none.
    bool paging() const {
        for (const auto& view : shown.pager->view()->subviews()) {
            if (const auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(view)) {
                return scroll->isScrollEnabled();
            }
        }
        ADD_FAILURE() << "no paging scroll view";
        return false;
    }
    bool showsBuiltIn(const char* name) const {
        const auto picture = shown.pager->backgroundController()->backgroundImage();
        // Compares image identity, so another picture of the same size does not match.
        return picture && picture->image().identity() ==
                              vayuna::builtInBackgroundImage(name, vayuna::BuiltInForm::full).identity();
    }
    void openDashboard() {
        touches.tap(*changeImageButton());
        driver.advance(1.0);
        ASSERT_EQ(dashboard()->dashboardStatus().kind(), Kind::displayed);
    }
    // Far below the panel: the dashboard's overlay, or the image menu's catcher while the menu shows.
    void tapOutside() { touches.tap({380, 840}); }

    dispatch::TestDriver driver;
    shell_test::StoredState stored;
    // Declared before shown, so it runs first and the city and service are in place when the pager
    // is built.
    bool quiet = quietWeather();
    shell_test::ShownPager shown{stratocore::Stratocore::create(stratocore::WeatherData::getSample(shell_test::Units::imperial))};
    ui::EventDispatcher dispatcher{shown.window};
    ui::SyntheticTouches touches{dispatcher, driver};
};

TEST_F(DashboardHostTest, TheChangeImageButtonOpensTheDashboardAndPagingIsOffExactlyWhileItIsOpen) {
    EXPECT_TRUE(paging());
    // Paging stops as soon as the opening animation starts, not when it ends.
    touches.tap(*changeImageButton());
    EXPECT_EQ(dashboard()->dashboardStatus().kind(), Kind::animating);
    EXPECT_FALSE(paging());
    driver.advance(1.0);
    EXPECT_EQ(dashboard()->dashboardStatus().kind(), Kind::displayed);
    EXPECT_EQ(changeImageButton()->alpha(), 0);
    // (four quarter turns leave rounding behind)
    EXPECT_NEAR(dashboard()->frame().origin.y, shown.pager->dashboardFrame().origin.y, 1e-9);
    EXPECT_NEAR(dashboard()->frame().size.width, shown.pager->dashboardFrame().size.width, 1e-9);

    tapOutside();
    // Paging comes back as soon as the closing animation starts.
    EXPECT_EQ(dashboard()->dashboardStatus().kind(), Kind::animating);
    EXPECT_TRUE(paging());
    driver.advance(1.0);
    EXPECT_EQ(dashboard()->dashboardStatus().kind(), Kind::hidden);
    EXPECT_EQ(dashboard()->alpha(), 0);
    EXPECT_EQ(changeImageButton()->alpha(), 1);
}

TEST_F(DashboardHostTest, APreviewOpensTheMenuForItsConditionAndTheMenuEndsOrCommitsIt) {
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "confirmed" : "dismissed");
        openDashboard();
        // The dashboard's images are indexed by the condition's enum value.
        const auto cloudy = dashboard()->allImages().at(static_cast<std::size_t>(ImageWeatherType::cloudy));
        touches.tap(*cloudy);
        driver.advance(0.3);
        const auto menu = shown.pager->imageMenu();
        EXPECT_FALSE(menu->isVisible);
        // The menu becomes visible between 0.3 s and 0.32 s after the tap.
        driver.advance(0.02);
        EXPECT_TRUE(menu->isVisible);
        EXPECT_EQ(menu->hostType, PickerHostType::mainScreen(ImageWeatherType::cloudy));
        EXPECT_TRUE(showsBuiltIn("bg2cloudy"));
        EXPECT_EQ(dashboard()->dashboardStatus().kind(), Kind::preview);
        EXPECT_FALSE(paging());
        driver.advance(1.0);

        if (confirm) {
            // Both endings, confirming through hideImageMenu or tapping outside, return the menu
            // to the page's current condition and drop the preview picture. The dashboard then
            // settles back to displayed within 0.6 s.
            shown.pager->hideImageMenu();
        } else {
            tapOutside();
        }
        EXPECT_FALSE(menu->isVisible);
        EXPECT_EQ(dashboard()->dashboardStatus().kind(), Kind::animating);
        EXPECT_EQ(menu->hostType, PickerHostType::mainScreen(shown.pager->backgroundWeatherType()));
        EXPECT_FALSE(showsBuiltIn("bg2cloudy"));
        driver.advance(0.6);
        EXPECT_EQ(dashboard()->dashboardStatus().kind(), Kind::displayed);
        // The dashboard is still open, so paging stays off.
        EXPECT_FALSE(paging());
        tapOutside();
        driver.advance(1.0);
        ASSERT_EQ(dashboard()->dashboardStatus().kind(), Kind::hidden);
    }
}

TEST_F(DashboardHostTest, TheSwitchMakesThePagesShowTheAllConditionsPicture) {
    openDashboard();
    const auto toggle = dashboard()->dashboardSwitch()->imageSwitch();
    ASSERT_TRUE(toggle);
    // The tap writes the setting and changes the picture at once, with no clock advance.
    touches.tap(*toggle);
    EXPECT_EQ(vayuna::AppSettings::mainscreenBackgrounds().singleBackground_preMigration, true);
    EXPECT_TRUE(showsBuiltIn("bg3clear"));
    EXPECT_EQ(shown.pager->backgroundWeatherType(), ImageWeatherType::all);

    // Waits 1.1 s before switching back.
    driver.advance(1.1);
    touches.tap(*toggle);
    EXPECT_EQ(vayuna::AppSettings::mainscreenBackgrounds().singleBackground_preMigration, false);
    EXPECT_TRUE(showsBuiltIn(vayuna::currentDefaultBackgroundName().c_str()));
    EXPECT_EQ(shown.pager->backgroundWeatherType(), vayuna::currentImageWeatherType());
}

TEST_F(DashboardHostTest, ARotationWhileOpenOrOpeningClosesAndRebuildsTheDashboardWithPagingBack) {
    // Rotates 0.1 s and 0.5 s into opening, and once fully open.
    for (const double after : {0.1, 0.5, 1.0}) {
        SCOPED_TRACE(after);
        std::weak_ptr<vayuna::Dashboard> old = dashboard();
        touches.tap(*changeImageButton());
        // Held weakly so the check below proves the rebuild released the old overlay.
        const std::weak_ptr<ui::View> overlay = dashboard()->overlay();
        driver.advance(after);
        shown.pager->transitionToSize({393, 852});
        driver.advance(1.0);
        const auto rebuilt = dashboard();
        ASSERT_NE(rebuilt, old.lock());
        // The old dashboard is gone, and its overlay with it.
        EXPECT_TRUE(old.expired());
        EXPECT_TRUE(overlay.expired());
        EXPECT_EQ(rebuilt->superview(), shown.pager->view());
        EXPECT_EQ(rebuilt->dashboardStatus().kind(), Kind::hidden);
        EXPECT_EQ(rebuilt->alpha(), 0);
        EXPECT_TRUE(paging());
        EXPECT_EQ(changeImageButton()->alpha(), 1);
        EXPECT_FALSE(shown.pager->imageMenu()->isVisible);
    }

    // Two resets within one fade leave one dashboard.
    shown.pager->transitionToSize({393, 852});
    shown.pager->transitionToSize({393, 852});
    driver.advance(1.0);
    const auto& views = shown.pager->view()->subviews();
    EXPECT_EQ(std::ranges::count_if(views, [](const auto& view) { return std::dynamic_pointer_cast<vayuna::Dashboard>(view) != nullptr; }), 1);
}

} // namespace
