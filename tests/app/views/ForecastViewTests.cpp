#include <gtest/gtest.h>

#include "declarative/Declarative.h"
#include "dispatch/TestDriver.h"
#include "foundation/UserDefaults.h"
#include "services/weather/OpenMeteoWeatherService.h"
#include "services/weather/ScriptedWeatherService.h"
#include "services/weather/WeatherServiceError.h"
#include "stratocore/DataPersistor.h"
#include "stratocore/Stratocore.h"
#include "support/TestEnvironment.h"
#include "ui/EventDispatcher.h"
#include "ui/SegmentedControl.h"
#include "ui/SyntheticTouches.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "views/CurrentWeatherView.h"
#include "views/TabletForecastContainer.h"
#include "views/WeatherKitAttribution.h"
#include "views/WeeklyForecastView.h"
#include "views/WeeklySection.h"

namespace {

using Units = stratocore::WeatherData::Units;

/// A hosted view in a phone window on the virtual clock, with a finger.
struct Screen {
    dispatch::TestDriver driver;
    std::shared_ptr<ui::Window> window = ui::Window::create({393, 852}, 1);
    ui::EventDispatcher dispatcher{window};
    ui::SyntheticTouches touches{dispatcher, driver};
    std::shared_ptr<declarative::HostingController> host;

    explicit Screen(declarative::AnyView root) : host(declarative::HostingController::create(std::move(root))) {
        host->view()->setFrame(window->bounds());
        window->addSubview(host->view());
        host->beginAppearanceTransition(true, false);
        host->endAppearanceTransition();
        window->makeKeyAndVisible();
        settle();
    }
    void settle() {
        driver.runPending();
        host->updateIfNeeded();
        window->layoutIfNeeded();
    }
    bool shows(std::string_view text) const { return host->findText(text) != nullptr; }
};

std::shared_ptr<ui::View> findSegmented(const std::shared_ptr<ui::View>& view) {
    if (std::dynamic_pointer_cast<ui::SegmentedControl>(view)) {
        return view;
    }
    for (const auto& child : view->subviews()) {
        if (auto found = findSegmented(child)) {
            return found;
        }
    }
    return nullptr;
}

class ForecastViewTest : public ::testing::Test {
protected:
    ForecastViewTest() { clear(); }
    ~ForecastViewTest() override { clear(); }
    static void clear() {
        (void)foundation::UserDefaults::standard()->removeObject(vayuna::weeklyTapToHideLabelKey);
    }

    std::shared_ptr<stratocore::Stratocore> manager =
        stratocore::Stratocore::create(stratocore::WeatherData::getSample(Units::imperial));
};

TEST_F(ForecastViewTest, TheFirstDayOpensItselfOneSecondAfterAppearingUntilTheFirstTap) {
    Screen screen(vayuna::WeeklyForecastView{manager});
    ASSERT_TRUE(screen.shows(manager->data->weeklyDates()));
    EXPECT_FALSE(screen.shows("(Tap to close)"));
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
    again.driver.advance(2);
    again.settle();
    EXPECT_FALSE(again.shows("(Tap to close)"));
    EXPECT_FALSE(again.shows("Moon: " + *manager->data->weeklyData()[0].moon));
}

TEST_F(ForecastViewTest, TheTabletBoxKeepsItsChoiceWhenTheForecastChanges) {
    Screen screen{vayuna::TabletForecastContainer(manager)};
    const auto weeklyTitle = manager->data->weeklyDates();
    EXPECT_FALSE(screen.shows(weeklyTitle)); // the hour list first
    const auto picker = findSegmented(screen.host->view());
    ASSERT_NE(picker, nullptr);
    const auto frame = screen.host->frameInHost(*picker);
    screen.touches.tap({frame.minX() + frame.width() * 0.75, frame.midY()}); // "Weekly Forecast"
    screen.settle();
    ASSERT_TRUE(screen.shows(weeklyTitle));

    manager->data.set(stratocore::WeatherData::getSample(Units::metric));
    screen.settle();
    EXPECT_TRUE(screen.shows(weeklyTitle));
}

TEST_F(ForecastViewTest, ThePrecipitationLineShowsOnlyWithAChanceOfOneOrMore) {
    auto response = manager->data->response();
    struct Case {
        double probability;
        bool shown;
    };
    for (const Case c : {Case{0.0, false}, Case{0.009, false}, Case{0.01, true}, Case{0.42, true}}) {
        response.minutely->data.at(0).precipProbability = c.probability;
        manager->data.set(stratocore::WeatherData(Units::imperial, "Los Angeles", response));
        Screen screen(vayuna::CurrentWeatherView{manager, {}, false, 160});
        const auto text = std::to_string(manager->data->precipChance()) + "%";
        EXPECT_EQ(screen.shows(text), c.shown) << c.probability;
        EXPECT_TRUE(screen.shows(manager->data->currentWindSpeed()));
    }
}

TEST_F(ForecastViewTest, AFailedAttributionLeavesEmptySpaceAndSaysWhy) {
    auto service = weather::ScriptedWeatherService::create();
    service->setAttribution(weather::WeatherServiceError::make(weather::WeatherServiceError::Code::unreachable,
                                                               "The weather service cannot be reached."));
    weather::WeatherService::setShared(service);
    testing_support::ConsoleCapture console;
    {
        Screen screen(vayuna::WeatherKitAttribution{});
        ASSERT_TRUE(screen.driver.runUntil([&] { return console.contains("Unable to get attribution: "); }, 5));
        screen.settle();
        EXPECT_TRUE(console.contains("Unable to get attribution: The weather service cannot be reached."));
        EXPECT_FALSE(screen.shows("Other data sources"));
    }
    service->setAttribution(weather::OpenMeteoWeatherService::openMeteoAttribution());
    {
        Screen screen(vayuna::WeatherKitAttribution{});
        ASSERT_TRUE(screen.driver.runUntil([&] {
            screen.settle();
            return screen.shows("Other data sources");
        }, 5));
    }
    weather::WeatherService::setShared(nullptr);
}

} // namespace
