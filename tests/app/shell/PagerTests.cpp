/*
 * Exercises the three-page pager (daily, main and weekly forecast) that shell_test::ShownPager
 * shows in a window over one shared Stratocore manager loaded with the sample weather. PagerTest
 * builds, in declaration order, a TestDriver, stored state, a quiet sample weather service, the
 * manager, the shown pager and synthetic touches on its window; flick drags across the window and
 * then lets the page settle. Tests cover page order and the page control, swipe limits, per-page
 * tint callbacks, cancelled swipes, the export picture without the dots, the background layer and
 * its tint, dashboard geometry and tablet behaviour. PagerMenuTest adds the background image menu
 * rebuilt on each appearance and the blur shown for the main and forecast pages.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/Device.h"
#include "ui/PageControl.h"
#include "ui/Snapshot.h"

#include "ShellTestSupport.h"
#include "shell/ForecastPageController.h"
#include "shell/SampleWeatherService.h"
#include "shell/WeatherViewController.h"

namespace {

using ::testing::ElementsAre;
using shell_test::ShownPager;
using shell_test::Units;

// Indexes into orderedViewControllers, and the values shownIndex returns.
constexpr std::size_t daily = 0;
constexpr std::size_t main = 1;
constexpr std::size_t weekly = 2;

/// The weather of a saved city from the recorded sample, so no alert (a failed request, a denied
/// location) comes over the pages while they are swiped.
struct QuietWeather {
    QuietWeather() {
        weather::WeatherService::setShared(vayuna::SampleWeatherService::create());
        // The save is itself checked, since a failed save would let location alerts appear during
        // swipes.
        EXPECT_TRUE(stratocore::DataPersistor::saveCity("Los Angeles", {34.05, -118.24}));
    }
    // Clears the shared service so later tests do not run against the sample.
    ~QuietWeather() { weather::WeatherService::setShared(nullptr); }
};

class PagerTest : public ::testing::Test {
protected:
    /// Records every tint call of every page, by page, before passing it on.
    void recordTints() {
        const char* names[] = {"daily", "main", "weekly"};
        for (std::size_t i = 0; i < 3; ++i) {
            auto page = shown.page(i);
            // The callback already installed is captured by value and still called after
            // recording, so the page behaves as before; calling recordTints twice would record
            // each call twice.
            page->updateTintToUniform = [this, name = std::string(names[i]), installed = page->updateTintToUniform](
                                            bool uniform) {
                tints.push_back(name + (uniform ? " true" : " false"));
                if (installed) {
                    installed(uniform);
                }
            };
        }
    }
    /// A flick across most of the screen: right shows the page before, left the page after.
    void flick(bool towardsRight) {
        // On the 393-point-wide screen the drag covers 270 points in 0.2 s over 10 steps, and the
        // 2 s that follow let the page animation finish.
        const double from = towardsRight ? 60 : 330;
        const double to = towardsRight ? 330 : 60;
        touches.drag({from, 400}, {to, 400}, {.duration = 0.2, .steps = 10});
        driver.advance(2.0);
    }
    std::size_t shownIndex() const {
        const auto& pages = shown.pager->orderedViewControllers();
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (pages[i] == shown.shown()) {
                return i;
            }
        }
        // 99 can never be one of the three page indexes, so an unknown page fails any index check.
        return 99;
    }

    dispatch::TestDriver driver;
    shell_test::StoredState stored;
    QuietWeather quiet;
    std::shared_ptr<stratocore::Stratocore> manager =
        stratocore::Stratocore::create(stratocore::WeatherData::getSample(Units::imperial));
    ShownPager shown{manager};
    // The dispatcher needs shown.window, so it must be declared after shown; reverse destruction
    // also removes the touches before the pager and clears the sample service only after the pager
    // is gone.
    ui::EventDispatcher dispatcher{shown.window};
    ui::SyntheticTouches touches{dispatcher, driver};
    std::vector<std::string> tints;
};

TEST_F(PagerTest, ThePagesComeFromTheStoryboardWithTheSharedManagerAndTheMainPageShowsFirst) {
    const auto& pages = shown.pager->orderedViewControllers();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<vayuna::DailyForecastViewController>(pages[daily]));
    EXPECT_TRUE(std::dynamic_pointer_cast<vayuna::WeatherViewController>(pages[main]));
    EXPECT_TRUE(std::dynamic_pointer_cast<vayuna::WeeklyForecastViewController>(pages[weekly]));
    EXPECT_EQ(std::static_pointer_cast<vayuna::WeatherViewController>(pages[main])->manager(), manager);
    EXPECT_EQ(std::static_pointer_cast<vayuna::ForecastPageController>(pages[weekly])->manager(), manager);
    EXPECT_EQ(shown.shown(), pages[main]);
    EXPECT_EQ(shown.pager->foregroundPage(), pages[main]);
    // The main page is given 25 extra points of bottom safe area.
    EXPECT_EQ(pages[main]->additionalSafeAreaInsets().bottom, 25);
    ASSERT_TRUE(shown.pager->pageControl()->superview());
    EXPECT_EQ(shown.pager->pageControl()->numberOfPages(), 3);
    EXPECT_EQ(shown.pager->pageControl()->currentPage(), 1);
    EXPECT_FALSE(shown.pager->pageControl()->isUserInteractionEnabled());
    EXPECT_EQ(shown.pager->supportedInterfaceOrientations(), ui::InterfaceOrientationMask::portrait());
}

TEST_F(PagerTest, SwipesMoveOnePageAtATimeAndStopAtBothEnds) {
    std::vector<std::size_t> seen;
    // Starting on main: right goes to daily, right again stays on daily, then left goes to main
    // and weekly, and left once more stays on weekly.
    for (const bool towardsRight : {true, true, false, false, false}) {
        flick(towardsRight);
        seen.push_back(shownIndex());
        EXPECT_EQ(shown.pager->pageControl()->currentPage(), static_cast<int>(seen.back()));
        EXPECT_EQ(shown.pager->foregroundPage(), shown.shown());
    }
    EXPECT_THAT(seen, ElementsAre(daily, daily, main, weekly, weekly));
}

TEST_F(PagerTest, AForecastPageTintsTheBackgroundOnceShownAndLiftsItAsItLeaves) {
    recordTints();
    flick(true);
    EXPECT_THAT(tints, ElementsAre("daily true"));
    tints.clear();
    flick(false);
    // Going back, the daily page reports false twice.
    EXPECT_THAT(tints, ElementsAre("daily false", "daily false"));
}

// The editor's target follows the page being swiped to while the swipe runs; a swipe that springs back
// hands it back to the page still shown.
TEST_F(PagerTest, ACancelledSwipeGivesTheEditorBackThePageStillShown) {
    touches.touchDown({300, 400});
    // Five moves, to 290 down to 250, drag left 50 points over 0.25 s, enough for the weekly page
    // to start coming in.
    for (double x = 290; x >= 250; x -= 10) {
        touches.moveTo({x, 400}, 0.05);
    }
    EXPECT_EQ(shown.pager->foregroundPage(), shown.page(weekly)) << "while the weekly page comes in";
    // Letting go after a pause without further movement makes the swipe spring back.
    touches.touchUp(0.3);
    driver.advance(2.0);

    EXPECT_EQ(shown.shown(), shown.page(main));
    EXPECT_EQ(shown.pager->foregroundPage(), shown.page(main));
}

TEST_F(PagerTest, TheExportPictureLeavesOutThePageControlAndPutsItBack) {
    const auto dots = shown.pager->pageControl();
    const gfx::Rect area = dots->frame();
    auto differences = [&](const gfx::Image& one, const gfx::Image& other) {
        int count = 0;
        // Every point inside the page control's frame is turned into pixels by the image scale and
        // compared; the count is the number of differing pixels.
        for (double x = area.origin.x; x < area.origin.x + area.size.width; x += 1) {
            for (double y = area.origin.y; y < area.origin.y + area.size.height; y += 1) {
                const int px = static_cast<int>(x * one.scale());
                const int py = static_cast<int>(y * one.scale());
                count += one.pixelAt(px, py) != other.pixelAt(px, py);
            }
        }
        return count;
    };
    auto& root = *shown.pager->view();
    const gfx::Image onScreen = ui::snapshot(root);
    dots->setHidden(true);
    const gfx::Image withoutDots = ui::snapshot(root);
    dots->setHidden(false);
    // Without this check an export that never drew the dots would pass for the wrong reason.
    ASSERT_GT(differences(onScreen, withoutDots), 0) << "the dots are drawn on screen";

    const auto picture = shown.pager->snapshotForExport();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->scale(), withoutDots.scale());
    // The export must match the dots-hidden picture in the dots' area and leave the dots visible
    // afterwards.
    EXPECT_EQ(differences(*picture, withoutDots), 0);
    EXPECT_FALSE(dots->isHidden());
}

TEST_F(PagerTest, TheBackgroundLiesBehindThePagesWithThePictureAndFadesItsTintForTheForecastPages) {
    const auto background = shown.pager->backgroundController();
    // As the first subview, the background is drawn behind every page.
    EXPECT_EQ(shown.pager->view()->subviews().front(), background->view());
    EXPECT_EQ(background->parent(), shown.pager);
    ASSERT_TRUE(background->backgroundImage());
    EXPECT_GT(background->backgroundImage()->image().pixelWidth(), 0) << "a picture before any update";
    const auto tint = background->uniformTint();
    ASSERT_TRUE(tint);
    // The main page's tint is recorded so the test can see it restored after the daily page lifts
    // it to 0.
    const double mainPageTint = tint->alpha();
    flick(true);
    EXPECT_EQ(tint->alpha(), 0.0) << "lifted while the daily page shows";
    flick(false);
    EXPECT_EQ(tint->alpha(), mainPageTint);
}

TEST_F(PagerTest, TheDashboardSquareIsCentredAndAtMost550PointsASide) {
    // On a phone the square fills the 393-point width and is centred vertically: (852 - 393) / 2 =
    // 229.5.
    EXPECT_EQ(shown.pager->dashboardFrame(), (gfx::Rect{{0, 229.5}, {393, 393}}));
    ui::Device::current().setUserInterfaceIdiom(ui::UserInterfaceIdiom::pad);
    // The pad square is capped at 550; 135 and 315 centre it in 820 by 1180, as (820 - 550) / 2
    // and (1180 - 550) / 2.
    EXPECT_EQ(shown.pager->dashboardFrame(), (gfx::Rect{{135, 315}, {550, 550}}));
    // The device idiom is shared state, so it is put back for the tests that follow.
    ui::Device::current().setUserInterfaceIdiom(ui::UserInterfaceIdiom::phone);
}

TEST(PagerOnATablet, ShowsTheMainPageOnlyAndTurnsEveryWay) {
    dispatch::TestDriver driver;
    shell_test::StoredState stored;
    QuietWeather quiet;
    ui::Device::current().setUserInterfaceIdiom(ui::UserInterfaceIdiom::pad);
    {
        // The inner block destroys the pager before the idiom is set back to phone.
        ShownPager shown(stratocore::Stratocore::create(stratocore::WeatherData::getSample(Units::metric)),
                         {820, 1180});
        ui::EventDispatcher dispatcher(shown.window);
        ui::SyntheticTouches touches(dispatcher, driver);
        touches.drag({100, 500}, {700, 500}, {.duration = 0.2, .steps = 10});
        driver.advance(2.0);
        EXPECT_EQ(shown.shown(), shown.page(main));
        // With no data source the pager cannot swipe, which is why the drag above left the main
        // page in place.
        EXPECT_EQ(shown.pager->dataSource(), nullptr);
        EXPECT_EQ(shown.pager->supportedInterfaceOrientations(), ui::InterfaceOrientationMask::all());

        // A turn rebuilds the editor for the new width.
        const auto menu = shown.pager->imageMenu();
        // The 400-wide menu is centred horizontally, (820 - 400) / 2 = 210, and sits its own
        // height above the top edge.
        EXPECT_EQ(menu->frame(), gfx::Rect({210, -320}, {400, 320}));
        shown.pager->transitionToSize({1180, 820});
        driver.advance(0.2);
        ASSERT_NE(shown.pager->imageMenu(), menu);
        // After turning to 1180 wide a new menu is centred again: (1180 - 400) / 2 = 390.
        EXPECT_EQ(shown.pager->imageMenu()->frame(), gfx::Rect({390, -320}, {400, 320}));
    }
    ui::Device::current().setUserInterfaceIdiom(ui::UserInterfaceIdiom::phone);
}

} // namespace

// MARK: The background editor

/// The pager's tests with the main screen's background set emptied before and after.
class PagerMenuTest : public PagerTest {
protected:
    PagerMenuTest() { clearBackgrounds(); }
    ~PagerMenuTest() override { clearBackgrounds(); }
    static void clearBackgrounds() {
        (void)shell_test::StoredState::standard()->removeObject(std::string(vayuna::AppSettings::mainscreenBackgroundsKey));
    }
    /// Stores `blur` in the slot the pages show, past the first launch of the version.
    void storeBlur(float blur) {
        vayuna::AppSettings::setLaunchCountForVersion(5);
        // The slot is the main-screen host type for the pager's current weather type, the same one
        // the pages read.
        const auto slot = vayuna::PickerHostType::mainScreen(shown.pager->backgroundWeatherType());
        slot.updateBackgroundSettings([blur](vayuna::Background& background) { background.blurSetting = blur; });
    }
    // In these tests the fraction shown is half the stored blur: 0.6 gives 0.3 and 0.5 gives 0.25.
    double blurShown() const { return shown.pager->backgroundController()->blurAnimator()->fractionComplete(); }
    bool inPagerView(const std::shared_ptr<ui::View>& view) const {
        // True only for a direct child of the pager's view, not for a deeper descendant.
        return view && view->superview() == shown.pager->view();
    }
};

TEST_F(PagerMenuTest, EachAppearanceHidesTheMenuResetsTheBackgroundFadesAndThenHandsANewMenuToEveryPage) {
    driver.advance(1.0);
    const auto menusInView = [&] {
        return std::ranges::count_if(shown.pager->view()->subviews(), [](const auto& view) {
            return std::dynamic_pointer_cast<vayuna::ImageMenu>(view) != nullptr;
        });
    };
    // After 1 s exactly one menu is in the pager's view.
    EXPECT_EQ(menusInView(), 1) << "the load's and the first appearance's resets rebuild once";
    const auto old = shown.pager->imageMenu();
    for (const auto& page : shown.pager->orderedViewControllers()) {
        EXPECT_EQ(page->weakImageMenu.lock(), old) << "the load's menu";
    }
    old->isVisible = true;
    old->toggleImageMenu(true);
    driver.advance(1.0);
    const auto picture = shown.pager->backgroundController()->backgroundImage();
    ASSERT_TRUE(picture);
    // A full disappearance runs first, then the background picture is emptied so its reset on the
    // next appearance can be seen.
    shown.pager->beginAppearanceTransition(false, false);
    shown.pager->endAppearanceTransition();
    picture->setImage(gfx::Image());

    shown.pager->beginAppearanceTransition(true, false);
    shown.pager->endAppearanceTransition();
    // On appearance the old menu is hidden and the background reloaded before any rebuild.
    EXPECT_FALSE(old->isVisible) << "hidden first";
    EXPECT_GT(picture->image().pixelWidth(), 0) << "then the background is reset";
    driver.advance(0.05);
    // Halfway through the 0.1 s fade the old menu is still current and partly transparent; 0.06 s
    // later it has been replaced.
    EXPECT_EQ(shown.pager->imageMenu(), old) << "the old menu fades for 0.1 s";
    EXPECT_GT(old->presentationAlpha(), 0.0);
    EXPECT_LT(old->presentationAlpha(), 1.0);
    driver.advance(0.06);

    const auto rebuilt = shown.pager->imageMenu();
    ASSERT_NE(rebuilt, old);
    EXPECT_FALSE(inPagerView(old));
    EXPECT_FALSE(inPagerView(old->overlay));
    EXPECT_FALSE(inPagerView(old->confirmButton));
    EXPECT_TRUE(inPagerView(rebuilt));
    EXPECT_TRUE(inPagerView(rebuilt->overlay));
    // The rebuilt menu keeps the old host type, and every page's weak pointer moves to it, while
    // the old menu, its overlay and its confirm button leave the view.
    EXPECT_EQ(rebuilt->hostType, old->hostType);
    EXPECT_EQ(menusInView(), 1);
    for (const auto& page : shown.pager->orderedViewControllers()) {
        EXPECT_EQ(page->weakImageMenu.lock(), rebuilt);
    }
}

TEST_F(PagerMenuTest, TheMenuEditsTheSlotThePagesShowAndFollowsItOnEachBackgroundUpdate) {
    driver.advance(1.0);
    const auto menu = shown.pager->imageMenu();
    EXPECT_EQ(menu->hostType, vayuna::PickerHostType::mainScreen(shown.pager->backgroundWeatherType()));
    // The host type is deliberately set wrong so the update can be seen to set it back.
    menu->hostType = vayuna::PickerHostType::mainScreen(vayuna::ImageWeatherType::snowy);
    storeBlur(0.6f);
    shown.pager->updateBackground();
    EXPECT_EQ(menu->hostType, vayuna::PickerHostType::mainScreen(shown.pager->backgroundWeatherType()));
    const auto slider = menu->blurSlider();
    ASSERT_TRUE(slider);
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
    // The slider shows the stored 0.6, and the background shows 0.3, half of it.
    EXPECT_NEAR(blurShown(), 0.3, 1e-6) << "the main page shows the stored blur";
}

TEST_F(PagerMenuTest, TheForecastPagesKeepTheirTintBlurThroughARefreshButNotOverABlurredSetting) {
    driver.advance(1.0);
    flick(true);
    ASSERT_EQ(shownIndex(), daily);
    // With the setting at 0, a forecast page still blurs to 0.125 behind its list, and a refresh
    // keeps that.
    EXPECT_NEAR(blurShown(), 0.125, 1e-6) << "an unblurred background blurs a little for the list";
    shown.pager->updateBackground();
    EXPECT_NEAR(blurShown(), 0.125, 1e-6) << "the refresh leaves the tint blur";
    flick(false);
    // Back on the main page the blur returns to the unblurred setting, 0.
    EXPECT_NEAR(blurShown(), 0.0, 1e-6);

    storeBlur(0.5f);
    shown.pager->updateBackground();
    ASSERT_NEAR(blurShown(), 0.25, 1e-6);
    flick(false);
    ASSERT_EQ(shownIndex(), weekly);
    // With a stored blur of 0.5 the weekly page keeps the setting's 0.25 instead of switching to
    // its own tint blur.
    EXPECT_NEAR(blurShown(), 0.25, 1e-6) << "the slider above 0 keeps the setting's blur";
}
