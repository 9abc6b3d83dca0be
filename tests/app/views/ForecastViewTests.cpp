/*
 * Drives whole forecast screens in a window on a virtual clock, tapping them with synthetic
 * touches, to check timed and stored behaviour. The cases are the weekly list opening its first
 * day by itself, the tablet container's picker and dark padded box, the Change City button's link
 * to its delegate, when the precipitation line appears, and how the attribution view handles a
 * failed service. Screen hosts a view, runs its appearance transition and settles. After any tap,
 * clock advance or data change, a test calls settle again before searching for text. The fixture
 * starts from sample imperial data and clears the weekly tap-to-hide flag around every test.
 */
#include <gtest/gtest.h>

#include "declarative/Declarative.h"
#include "dispatch/TestDriver.h"
#include "foundation/UserDefaults.h"
#include "services/weather/OpenMeteoWeatherService.h"
#include "services/weather/ScriptedWeatherService.h"
#include "services/weather/WeatherServiceError.h"
#include "ui/EventDispatcher.h"
#include "ui/ScrollView.h"
#include "ui/SegmentedControl.h"
#include "ui/Snapshot.h"
#include "ui/SyntheticTouches.h"
#include "ui/View.h"
#include "ui/ViewSearch.h"
#include "ui/Window.h"

#include "stratocore/DataPersistor.h"
#include "stratocore/Stratocore.h"

#include "support/TestEnvironment.h"
#include "views/CurrentWeatherDelegate.h"
#include "views/CurrentWeatherView.h"
#include "views/TabletForecastContainer.h"
#include "views/WeatherKitAttribution.h"
#include "views/WeeklyForecastView.h"
#include "views/WeeklySection.h"

namespace {

using Units = stratocore::WeatherData::Units;

/// A hosted view in a window (a phone's unless told) on the virtual clock, with a finger.
struct Screen {
    dispatch::TestDriver driver;
    std::shared_ptr<ui::Window> window;
    // Members are built in declaration order. The window therefore exists before the dispatcher
    // takes it, and the driver and dispatcher exist before the touches are built from them.
    ui::EventDispatcher dispatcher{window};
    ui::SyntheticTouches touches{dispatcher, driver};
    std::shared_ptr<declarative::HostingController> host;

    explicit Screen(declarative::AnyView root, gfx::Size size = {393, 852})
        : window(ui::Window::create(size, 1)), host(declarative::HostingController::create(std::move(root))) {
        host->view()->setFrame(window->bounds());
        window->addSubview(host->view());
        // The appearance transition is run by hand here, because the weekly list's delayed opening
        // counts from the moment the view appears.
        host->beginAppearanceTransition(true, false);
        host->endAppearanceTransition();
        window->makeKeyAndVisible();
        settle();
    }
    // Pending timers and tasks run first, then the host rebuilds from any changed state, then the
    // window lays out. Texts and frames looked up afterwards therefore reflect the work just run.
    void settle() {
        driver.runPending();
        host->updateIfNeeded();
        window->layoutIfNeeded();
    }
    bool shows(std::string_view text) const { return host->findText(text) != nullptr; }
};

/// Counts "Change City" requests.
class CityRequests final : public vayuna::CurrentWeatherDelegate {
public:
    void presentChangeCity() override { ++requests; }
    int requests = 0;
};

class ForecastViewTest : public ::testing::Test {
protected:
    ForecastViewTest() { clear(); }
    ~ForecastViewTest() override { clear(); }
    static void clear() {
        (void)foundation::UserDefaults::standard()->removeObject(vayuna::weeklyTapToHideLabelKey);
    }

    // Each test gets its own manager. Views observe it, so setting new data on it updates what
    // they show.
    std::shared_ptr<stratocore::Stratocore> manager =
        stratocore::Stratocore::create(stratocore::WeatherData::getSample(Units::imperial));
};

TEST_F(ForecastViewTest, TheFirstDayOpensItselfOneSecondAfterAppearingUntilTheFirstTap) {
    Screen screen(vayuna::WeeklyForecastView{manager});
    ASSERT_TRUE(screen.shows(manager->data->weeklyDates()));
    EXPECT_FALSE(screen.shows("(Tap to close)"));
    // Advancing 0.9 s and then 0.2 s straddles the one-second mark: the first day is still closed
    // just before it and open just after.
    screen.driver.advance(0.9);
    screen.settle();
    EXPECT_FALSE(screen.shows("(Tap to close)"));
    screen.driver.advance(0.2);
    screen.settle();
    EXPECT_TRUE(screen.shows("(Tap to close)")); // only the first row's panel carries it
    EXPECT_TRUE(screen.shows("Moon: " + *manager->data->weeklyData()[0].moon));

    // A tap on the second day's row records the first tap for good.
    const auto second = screen.host->findText(manager->data->weeklyData()[1].temperatureMax + "↑");
    ASSERT_NE(second, nullptr);
    screen.touches.tap(*second);
    screen.settle();
    EXPECT_TRUE(foundation::UserDefaults::standard()->boolean(vayuna::weeklyTapToHideLabelKey));

    // Built again, nothing opens by itself and no hint shows.
    Screen again(vayuna::WeeklyForecastView{manager});
    // Two seconds is well past the one-second delay, so a day that stays closed here shows that
    // the stored flag stopped it.
    again.driver.advance(2);
    again.settle();
    EXPECT_FALSE(again.shows("(Tap to close)"));
    EXPECT_FALSE(again.shows("Moon: " + *manager->data->weeklyData()[0].moon));
}

TEST_F(ForecastViewTest, TheTabletBoxKeepsItsChoiceWhenTheForecastChanges) {
    Screen screen{vayuna::TabletForecastContainer(manager)};
    const auto weeklyTitle = manager->data->weeklyDates();
    EXPECT_FALSE(screen.shows(weeklyTitle)); // the hour list first
    const auto picker = ui::firstInSubtree<ui::SegmentedControl>(screen.host->view());
    ASSERT_NE(picker, nullptr);
    const auto frame = screen.host->frameInHost(*picker);
    // The tap lands in the right half of the picker, where the weekly segment sits.
    screen.touches.tap({frame.minX() + frame.width() * 0.75, frame.midY()}); // "Weekly Forecast"
    screen.settle();
    ASSERT_TRUE(screen.shows(weeklyTitle));

    // Replacing the forecast with metric data must not send the picker back to the hour list.
    manager->data.set(stratocore::WeatherData::getSample(Units::metric));
    screen.settle();
    EXPECT_TRUE(screen.shows(weeklyTitle));
}

TEST_F(ForecastViewTest, TheTabletBoxPadsItsListInDarkAndLeavesItsBottomPaddingClear) {
    constexpr double padding = 16; // the default padding
    // Tablet size. The list is checked against its cap of 500 points out of the 820 offered.
    Screen screen{vayuna::TabletForecastContainer(manager), {820, 1180}};
    const auto picker = ui::firstInSubtree<ui::SegmentedControl>(screen.host->view());
    const auto list = ui::firstInSubtree<ui::ScrollView>(screen.host->view());
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(list, nullptr);

    // First shown: the hour list, under "Daily Forecast".
    EXPECT_EQ(picker->titleForSegment(picker->selectedSegmentIndex()), "Daily Forecast");
    const auto firstHour = manager->data->dailyData().data.at(0).at(0);
    EXPECT_TRUE(screen.shows(firstHour.temperature + "°"));
    EXPECT_FALSE(screen.shows(manager->data->weeklyDates()));

    const auto pickerFrame = screen.host->frameInHost(*picker);
    const auto listFrame = screen.host->frameInHost(*list);
    EXPECT_EQ(listFrame.width(), 500); // offered 820, never wider
    EXPECT_NEAR(pickerFrame.midX(), listFrame.midX(), 0.5);
    EXPECT_EQ(pickerFrame.width(), picker->sizeThatFits({0, 0}).width); // its own width, not the box's

    // The box reaches one padding beyond the content above and at the sides and ends with the list;
    // the padding below it stays clear. Corners are rounded, so the probes keep away from them.
    const gfx::Rect box{listFrame.minX() - padding, pickerFrame.minY() - padding,
                        listFrame.width() + 2 * padding, listFrame.maxY() - pickerFrame.minY() + padding};
    auto& view = *screen.host->view();
    const auto dark = [&view](double x, double y) { return ui::alphaAt(view, {x, y}); };
    const std::uint8_t boxAlpha = 77; // black at 0.3
    struct Probe {
        gfx::Point point;
        std::uint8_t alpha;
        const char* where;
    };
    // Each probe pairs a point one point inside an edge of the box with one just outside it. The
    // last two probes check that the padding below the box stays transparent.
    for (const Probe probe : {
             Probe{{box.midX(), box.minY() + 1}, boxAlpha, "top padding"},
             Probe{{box.midX(), box.minY() - 1}, 0, "above the box"},
             Probe{{box.minX() + 1, box.midY()}, boxAlpha, "leading padding"},
             Probe{{box.minX() - 1, box.midY()}, 0, "before the box"},
             Probe{{box.maxX() - 1, box.midY()}, boxAlpha, "trailing padding"},
             Probe{{box.maxX() + 1, box.midY()}, 0, "after the box"},
             Probe{{box.minX() + padding - 2, box.maxY() - 1},
                   boxAlpha,
                   "the box's last points, beside the list"},
             Probe{{box.midX(), box.maxY() + 1}, 0, "bottom padding"},
             Probe{{box.midX(), box.maxY() + padding - 1}, 0, "bottom padding"},
         }) {
        // A tolerance of 1 allows for rounding, since 0.3 × 255 is 76.5.
        EXPECT_NEAR(dark(probe.point.x, probe.point.y), probe.alpha, 1) << probe.where;
    }
    // The host's view ends one padding below the box, so the clear bottom padding is part of the
    // container's own height.
    EXPECT_NEAR(box.maxY() + padding, screen.host->frameInHost(view).maxY(), 0.5);
}

TEST_F(ForecastViewTest, ChangeCityAsksTheLivingHostOncePerTapAndNothingOnceItIsGone) {
    auto host = std::make_shared<CityRequests>();
    // The weak pointer lets the test check afterwards that only the test, and not the view, holds
    // the delegate.
    const std::weak_ptr<CityRequests> watched = host;
    Screen screen(vayuna::CurrentWeatherView{manager, host, false, 160});
    const auto button = screen.host->findText("Change City");
    ASSERT_NE(button, nullptr);
    screen.touches.tap(*button);
    screen.settle();
    EXPECT_EQ(host->requests, 1);
    screen.touches.tap(*button);
    screen.settle();
    EXPECT_EQ(host->requests, 2);

    // Dropping the test's last strong reference must destroy the delegate. A further tap then
    // reaches no delegate and the button stays on screen.
    host.reset();
    EXPECT_TRUE(watched.expired()); // the panel never keeps its host alive
    screen.touches.tap(*button);
    screen.settle();
    EXPECT_TRUE(screen.shows("Change City"));
}

TEST_F(ForecastViewTest, ThePrecipitationLineShowsOnlyWithAChanceOfOneOrMore) {
    auto response = manager->data->response();
    struct Case {
        double probability;
        bool shown;
    };
    // Cases 0.009 and 0.01 pin the threshold: below one percent the line is hidden, and from one
    // percent on it shows.
    for (const Case c : {Case{0.0, false}, Case{0.009, false}, Case{0.01, true}, Case{0.42, true}}) {
        response.minutely->data.at(0).precipProbability = c.probability;
        // The edited response is wrapped in new data each round, so each screen is built from that
        // round's probability.
        manager->data.set(stratocore::WeatherData(Units::imperial, "Los Angeles", response));
        Screen screen(vayuna::CurrentWeatherView{manager, {}, false, 160});
        // The expected text comes from the data's own percentage, so the test does not depend on
        // how the probability is rounded.
        const auto text = std::to_string(manager->data->precipChance()) + "%";
        EXPECT_EQ(screen.shows(text), c.shown) << c.probability;
        // The wind speed shows in every case, so a hidden precipitation line does not empty the
        // panel.
        EXPECT_TRUE(screen.shows(manager->data->currentWindSpeed()));
    }
}

TEST_F(ForecastViewTest, AFailedAttributionLeavesEmptySpaceAndSaysWhy) {
    auto service = weather::ScriptedWeatherService::create();
    service->setAttribution(weather::WeatherServiceError::make(
        weather::WeatherServiceError::Code::unreachable, "The weather service cannot be reached."));
    // The attribution view queries the shared service. It is cleared at the end so later tests do
    // not reach this scripted one.
    weather::WeatherService::setShared(service);
    testing_support::ConsoleCapture console;
    {
        Screen screen(vayuna::WeatherKitAttribution{});
        // The driver runs until the failure is printed, giving up after 5, because the attribution
        // arrives asynchronously.
        ASSERT_TRUE(
            screen.driver.runUntil([&] { return console.contains("Unable to get attribution: "); }, 5));
        screen.settle();
        EXPECT_TRUE(console.contains("Unable to get attribution: The weather service cannot be reached."));
        // After a failure the view leaves its space empty instead of showing the other-sources
        // link.
        EXPECT_FALSE(screen.shows("Other data sources"));
    }
    service->setAttribution(weather::OpenMeteoWeatherService::openMeteoAttribution());
    {
        Screen screen(vayuna::WeatherKitAttribution{});
        ASSERT_TRUE(screen.driver.runUntil(
            [&] {
                // Settling inside the predicate lets each check see the view as rebuilt after the
                // attribution has arrived.
                screen.settle();
                return screen.shows("Other data sources");
            },
            5));
    }
    weather::WeatherService::setShared(nullptr);
}

} // namespace
