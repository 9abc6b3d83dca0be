/*
 * Tests LocationManager against a scripted location source, a scripted weather service and a
 * gazetteer built from a small test world in a temporary folder. Page plays the main page: it
 * hands out a weather store and records each city name or failure text and each alert it receives.
 * The fixture installs the scripted source and service process-wide and puts the previous ones
 * back on destruction. The road under test runs from fixes delivered in batches, to stopping
 * updates, to reverse geocoding, to one weather request, to a result on the page. The failure path
 * leads instead to an alert, or to nothing once the page is gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dispatch/TestDriver.h"
#include "platform/services/maps/GazetteerFixture.h"
#include "services/location/LocationError.h"
#include "services/location/ScriptedLocationSource.h"
#include "services/weather/ScriptedWeatherService.h"
#include "shell/LocationManager.h"
#include "stratocore/Stratocore.h"
#include "support/TestEnvironment.h"
#include "ui/AlertController.h"

namespace {

using location::Location;
using ::testing::ElementsAre;

/// The main page as the location component sees it.
class Page final : public vayuna::LocationManagerDelegate {
public:
    std::shared_ptr<stratocore::Stratocore> manager() const override { return weather; }
    void handleWeatherResult(foundation::Result<stratocore::WeatherData> result) override {
        // A success records only the city, and a failure records its description after a "failure:
        // " prefix. Tests can then compare plain strings.
        results.push_back(result ? result->city() : "failure: " + result.error()->localizedDescription());
    }
    void presentAlert(const std::shared_ptr<ui::AlertController>& alert) override { alerts.push_back(alert); }

    // Starts with a placeholder city of "N/A" and no forecast.
    std::shared_ptr<stratocore::Stratocore> weather =
        stratocore::Stratocore::create(stratocore::WeatherData(stratocore::WeatherData::Units::metric, "N/A", {}));
    std::vector<std::string> results;
    std::vector<std::shared_ptr<ui::AlertController>> alerts;
};

class LocationComponent : public ::testing::Test {
protected:
    // Empty current, minute, hourly and daily forecasts give each weather query something to
    // answer.
    LocationComponent() {
        service->setCurrent(weather::CurrentWeather{});
        service->setMinute(std::optional<weather::Forecast<weather::MinuteWeather>>{});
        service->setHourly(weather::Forecast<weather::HourWeather>{});
        service->setDaily(weather::Forecast<weather::DayWeather>{});
        weather::WeatherService::setShared(service);
        // The gazetteer index is written into the fixture's own folder and opened from there.
        auto opened = maps::Gazetteer::open(testing_support::writeIndex(testing_support::smallWorld(), folder.path()));
        EXPECT_TRUE(opened);
        // Left null when opening fails, after the expectation has already reported it.
        gazetteer = opened ? *opened : nullptr;
    }
    // Both process-wide slots get back what they held before this fixture was made.
    ~LocationComponent() override {
        location::LocationSource::install(previousSource);
        weather::WeatherService::setShared(previousService);
    }

    std::shared_ptr<vayuna::LocationManager> component() {
        // The gazetteer is read when the manager asks for it, not when the manager is created.
        auto made = vayuna::LocationManager::create(page, [this]() -> foundation::Result<std::shared_ptr<const maps::Gazetteer>> {
            return gazetteer;
        });
        // Lets the access request made at creation run before the test goes on.
        driver.runPending();
        return made;
    }
    // False when the page has fewer than count results by the time runUntil stops.
    bool waitForResults(std::size_t count) {
        return driver.runUntil([&] { return page->results.size() >= count; }, 10);
    }

    dispatch::TestDriver driver;
    testing_support::TemporaryDirectory folder;
    std::shared_ptr<location::ScriptedLocationSource> source = location::ScriptedLocationSource::create();
    // Initialised after source because it is declared later, so the scripted source is installed
    // as the fixture is built. The returned previous source is kept for the destructor.
    std::shared_ptr<location::LocationSource> previousSource = location::LocationSource::install(source);
    std::shared_ptr<weather::ScriptedWeatherService> service = weather::ScriptedWeatherService::create();
    // Read here, before the constructor body calls setShared, so it holds the service that was
    // there before the test.
    std::shared_ptr<weather::WeatherService> previousService = weather::WeatherService::shared();
    std::shared_ptr<const maps::Gazetteer> gazetteer;
    std::shared_ptr<Page> page = std::make_shared<Page>();
};

// All fixes carry time zero. The tests treat an accuracy of 0 or below as not accurate.
Location fix(double latitude, double longitude, double accuracy) {
    return Location{{latitude, longitude}, accuracy, foundation::Date(0)};
}

TEST_F(LocationComponent, TheLastFixOfABatchCountsAndTheFirstAccurateOneAsksForTheWeatherOnce) {
    const testing_support::ConsoleCapture console;
    const auto located = component();
    EXPECT_EQ(source->timesAsked(), 1) << "access is asked for when the component is made";
    located->startUpdating();
    driver.runPending();
    // The manager asks the source for hundred-metre accuracy once updating starts.
    EXPECT_EQ(source->lastDesiredAccuracy(), location::accuracyHundredMeters);

    // An accurate fix followed by one without accuracy: only the last counts, so updates go on.
    source->deliver({fix(47.36667, 8.55, 10), fix(47.36667, 8.55, 0)});
    driver.runPending();
    EXPECT_TRUE(located->locationManager()->isUpdatingLocation());
    // Then the first accurate last fix: updates stop before geocoding, so what follows is not heard.
    source->deliver({fix(1, 1, -1), fix(47.36667, 8.55, 65)});
    source->deliver({fix(50.45466, 30.5238, 5)});
    // Waits for the Zürich result from the 65 m fix; the later Kyiv fix never reaches the page.
    ASSERT_TRUE(waitForResults(1));
    driver.advance(1);
    EXPECT_FALSE(located->locationManager()->isUpdatingLocation());
    // Stopping also detaches the manager from the source, so late deliveries are not heard.
    EXPECT_EQ(located->locationManager()->delegate(), nullptr);
    EXPECT_THAT(page->results, ElementsAre("Zürich"));
    // The weather is asked for the coordinates of the fix that stopped the updates.
    EXPECT_EQ(service->queries().front().location, (weather::Location{47.36667, 8.55}));
    // Only the last fix of each batch is logged, and the log ends with a TIME line after the stop.
    EXPECT_THAT(console.lines(),
                ElementsAre("Started updating location",
                            "Updated location. New location is: " + fix(47.36667, 8.55, 0).description(),
                            "Updated location. New location is: " + fix(47.36667, 8.55, 65).description(),
                            "Stopped updating location", ::testing::StartsWith("TIME: ")));

    // A new start runs the whole road again; over open sea the city is empty.
    located->startUpdating();
    // A fresh start takes a fix again and asks for the weather again, this time with an empty
    // city.
    source->deliver({fix(30, -40, 20)});
    ASSERT_TRUE(waitForResults(2));
    EXPECT_EQ(page->results[1], "");
}

// resolveLocality takes the first placemark's locality, even when it is empty, so the sea followed
// by Paris gives an empty city. The error is printed only when a locality is returned along with
// it.
TEST_F(LocationComponent, TheCityIsTheFirstPlacemarksLocalityOrEmpty) {
    const auto error = location::makeLocationError(location::LocationErrorCode::locationUnknown);
    location::Placemark paris;
    paris.locality = "Paris";
    const location::Placemark sea;
    struct Case {
        std::vector<location::Placemark> placemarks;
        foundation::ErrorPtr error;
        const char* city;
        bool complains;
    };
    const Case cases[] = {
        {{}, nullptr, "", false},
        {{}, error, "", false},
        {{sea, paris}, nullptr, "", false},
        {{paris}, nullptr, "Paris", false},
        {{paris}, error, "Paris", true},
    };
    // Each case gets its own capture, so a printed failure cannot carry over to the next case.
    for (const auto& [placemarks, failure, city, complains] : cases) {
        const testing_support::ConsoleCapture console;
        EXPECT_EQ(vayuna::LocationManager::resolveLocality(placemarks, failure), city);
        EXPECT_EQ(console.contains("Reverse geocode failed: " + error->localizedDescription()), complains);
    }
}

// With access refused, the manager shows one alert, stops updating and sends no result.
TEST_F(LocationComponent, AFailureShowsTheAlertOnlyWhileThePageExistsAndAlwaysStops) {
    source->setAllowsAccess(false);
    const auto located = component();
    located->startUpdating();
    driver.runPending();
    ASSERT_EQ(page->alerts.size(), 1u);
    const auto& alert = page->alerts[0];
    EXPECT_EQ(alert->title(), "Failed to retrieve location");
    EXPECT_EQ(alert->message(), "Your location is unkown");
    std::vector<std::string> titles;
    for (const auto& action : alert->actions()) {
        titles.push_back(action->title());
    }
    EXPECT_THAT(titles, ElementsAre("Ok", "Settings"));
    EXPECT_FALSE(located->locationManager()->isUpdatingLocation());
    EXPECT_TRUE(page->results.empty());
    {
        const testing_support::ConsoleCapture console;
        // Tapping Settings prints the manager's settings hint.
        ASSERT_TRUE(alert->tapAction("Settings"));
        EXPECT_THAT(console.lines(), ElementsAre(std::string(vayuna::LocationManager::settingsHint)));
    }

    // The page is gone: the updates still stop, nothing is shown and no weather is asked.
    auto allowed = location::ScriptedLocationSource::create();
    location::LocationSource::install(allowed);
    const auto orphan = component();
    orphan->startUpdating();
    driver.runPending();
    // The page goes away before the failure arrives, so the failure finds no page to show an alert
    // on.
    page.reset();
    allowed->fail(location::makeLocationError(location::LocationErrorCode::locationUnknown));
    driver.runPending();
    EXPECT_FALSE(orphan->locationManager()->isUpdatingLocation());
    // With the page gone there is no weather store, and no query reaches the service.
    orphan->requestWeather("Paris", fix(48.85, 2.35, 5));
    driver.advance(1);
    EXPECT_TRUE(service->queries().empty());
}

} // namespace
