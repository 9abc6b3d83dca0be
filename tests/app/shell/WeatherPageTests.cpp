/*
 * Drives the pager's main weather page against recorded forecast answers on loopback, a scripted
 * network-path source and a virtual clock. It checks refresh throttling, the review and promotion
 * rules that run a set time after an update, the failure alert, the formatter time zones, and
 * where a saved city's coordinates come from. Stored state is declared before the forecast server,
 * so it is destroyed after the server has waited for in-flight answers, and it clears what they
 * stored. launch() builds the pager only when a test calls it, after the test has written the
 * settings it needs.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "foundation/JSONEncoder.h"
#include "services/network/PathSource.h"
#include "services/network/ScriptedNetwork.h"
#include "backgrounds/BackgroundImageStore.h"
#include "services/review/StoreReview.h"
#include "ui/AlertController.h"

#include "ShellTestSupport.h"
#include "shell/SavedCityLocation.h"
#include "shell/WeatherViewController.h"
#include "shell/Formatters.h"
#include "support/RecordingSpawner.h"
#include "support/TestEnvironment.h"

namespace {

using foundation::Date;
using shell_test::Units;
using stratocore::DataPersistor;
using vayuna::AppSettings;

// Berlin, where the recorded answers were made.
constexpr DataPersistor::Coordinates berlin{52.52, 13.42};

/// The pager with its main page on a phone, on the virtual clock, with the recorded forecast on
/// loopback, a network the test switches, and "Berlin" saved with its coordinates.
class WeatherPageTest : public ::testing::Test {
protected:
    WeatherPageTest() {
        // installFactory returns the factory it replaced, which the destructor puts back. The
        // lambda copies the shared pointer, so the factory keeps the scripted network alive.
        previousFactory_ = net::PathSource::installFactory([network = network] { return network->makeSource(); });
        // These coordinates are the ones each forecast request is expected to carry (52.52,
        // 13.42).
        EXPECT_TRUE(DataPersistor::saveCity("Berlin", berlin));
    }
    ~WeatherPageTest() override {
        // Tears the pager down before the path-source factory is swapped back.
        shown.reset();
        net::PathSource::installFactory(previousFactory_);
        // An update moved the process-wide formatters to the forecast's zone.
        vayuna::setFormatterTimeZones("");
        stratocore::WeatherData::updateFormatters("");
    }

    void launch() {
        // Each call builds a fresh pager on the test's manager, and page points at its main
        // weather page.
        shown = std::make_unique<shell_test::ShownPager>(manager);
        page = shown->pager->mainPage();
    }
    /// Waits (in real time, the virtual clock standing) until `count` answers are stored and delivered.
    void waitForAnswers(std::size_t count) {
        // Waits up to 10 seconds; on failure the message shows how many answers were stored.
        ASSERT_TRUE(driver.runUntil([&] { return storedAnswers() >= count; }, 10)) << storedAnswers();
        // Each answer is handed to the main queue right after it is stored.
        (void)driver.runUntil([] { return false; }, 0.2);
    }
    // Counts the occurrences of "city" keys in the stored history JSON, one per stored answer,
    // with each search resuming one character after the last hit. No history counts as 0.
    static std::size_t storedAnswers() {
        const auto history = shell_test::StoredState::groupSuite().data("previousWeatherData");
        if (!history) {
            return 0;
        }
        const std::string text(history->begin(), history->end());
        std::size_t count = 0;
        for (auto at = text.find("\"city\""); at != std::string::npos; at = text.find("\"city\"", at + 1)) {
            ++count;
        }
        return count;
    }
    void foreground() {
        // Posting the notification queues the page's work, and runPending runs it on the main
        // queue.
        foundation::NotificationCenter::defaultCenter().post(foundation::Notification::Name::willEnterForeground);
        driver.runPending();
    }
    std::shared_ptr<ui::AlertController> alert() const {
        // Null when the pager presents nothing, or presents something other than an alert.
        return std::dynamic_pointer_cast<ui::AlertController>(shown->pager->presentedViewController());
    }

    dispatch::TestDriver driver;
    shell_test::StoredState stored;
    shell_test::ForecastServer forecasts;
    std::shared_ptr<net::ScriptedNetwork> network = net::ScriptedNetwork::create();
    std::shared_ptr<stratocore::Stratocore> manager =
        stratocore::Stratocore::create(stratocore::WeatherData::getSample(Units::metric));
    std::unique_ptr<shell_test::ShownPager> shown;
    std::shared_ptr<vayuna::WeatherViewController> page;

private:
    net::PathSource::Factory previousFactory_;
};

// The initial load and the first satisfied network report each send one request, so two requests
// arrive. The last request date equals now because the virtual clock stands while real time
// passes.
TEST_F(WeatherPageTest, TheLoadAndTheFirstNetworkReportEachAskOnceAndOnlyTheSecondIsThrottled) {
    launch();
    ASSERT_TRUE(driver.runUntil([&] { return forecasts.weatherRequests().size() >= 2; }, 10));
    EXPECT_EQ(page->lastRequestDate(), Date::now()) << "the network report's refresh";
    for (const auto& request : forecasts.weatherRequests()) {
        EXPECT_EQ(request.params.find("latitude")->second, "52.52");
        EXPECT_EQ(request.params.find("longitude")->second, "13.42");
    }
    ASSERT_TRUE(driver.runUntil([&] { return manager->data->city() == "Berlin"; }, 10));
}

// Foreground returns check 0.8 s later; network reports at once; both only after more than a minute.
TEST_F(WeatherPageTest, RefreshesAreThrottledToMoreThanAMinuteApart) {
    launch();
    ASSERT_TRUE(driver.runUntil([&] { return page->lastRequestDate() == Date::now(); }, 10));
    const Date first = page->lastRequestDate();

    // Timeline from the first request: a foreground at 30 s checks at 30.8 s, which is under a
    // minute. The next foreground, at 60.2 s, checks at 61 s, which is over a minute.
    driver.advance(30);
    foreground();
    driver.advance(0.8);
    EXPECT_EQ(page->lastRequestDate(), first) << "30 s after: nothing";

    driver.advance(29.4); // the next check falls at first + 61 s
    foreground();
    driver.advance(0.79);
    EXPECT_EQ(page->lastRequestDate(), first) << "not before 0.8 s";
    driver.advance(0.01);
    EXPECT_NEAR(page->lastRequestDate().timeIntervalSince(first), 61, 1e-6);

    const Date second = page->lastRequestDate();
    // Exactly 60 s after the second request a network report is not enough; at 60.5 s it triggers
    // a request.
    driver.advance(60);
    // Going unsatisfied and then satisfied produces a fresh satisfied report.
    network->setStatus(net::PathStatus::unsatisfied);
    network->setStatus(net::PathStatus::satisfied);
    (void)driver.runUntil([] { return false; }, 0.2);
    EXPECT_EQ(page->lastRequestDate(), second) << "exactly 60 s after: nothing";
    driver.advance(0.5);
    network->setStatus(net::PathStatus::unsatisfied);
    network->setStatus(net::PathStatus::satisfied);
    ASSERT_TRUE(driver.runUntil([&] { return page->lastRequestDate() != second; }, 10));
    EXPECT_NEAR(page->lastRequestDate().timeIntervalSince(second), 60.5, 1e-6);
}

TEST_F(WeatherPageTest, TheReviewRuleRuns2Point9SecondsAfterAnUpdate) {
    // A first launch in the distant past and a per-version launch count of 2 are the settings
    // under which this test expects a review.
    ASSERT_TRUE(stored.standard()->set(AppSettings::firstAppLaunchKey, Date::distantPast()));
    AppSettings::setLaunchCountForVersion(2);
    launch();
    waitForAnswers(2);
    const Date updated = Date::now();
    // The review date is set 2.9 s after the second answer is delivered; at 2.89 s it is still
    // unset.
    driver.advance(2.89);
    EXPECT_FALSE(AppSettings::lastReviewDate());
    driver.advance(0.01);
    ASSERT_TRUE(AppSettings::lastReviewDate());
    EXPECT_NEAR(AppSettings::lastReviewDate()->timeIntervalSince(updated), 2.9, 1e-6);
}

// The service failing, answering garbage or not at all: one alert with the service's text, the shown
// weather and the stored history as they were, and none of the after-update work.
TEST_F(WeatherPageTest, AFailedRequestShowsTheAlertAndLeavesEverythingAsItWas) {
    ASSERT_TRUE(stored.standard()->set(AppSettings::firstAppLaunchKey, Date::distantPast()));
    AppSettings::setLaunchCountForVersion(2);
    // With the network unsatisfied, only the load's request is made, and it gets a 500 with an
    // error body.
    network->setStatus(net::PathStatus::unsatisfied);
    forecasts.server.respondWithFixture("error-500.json", 500);
    const std::string before = manager->data->city();
    launch();
    ASSERT_TRUE(driver.runUntil([&] { return alert() != nullptr; }, 10));
    const std::shared_ptr<ui::AlertController> shown = alert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title(), "Cannot retrieve data");
    EXPECT_FALSE(shown->message().empty());
    ASSERT_EQ(shown->actions().size(), 1u);
    EXPECT_EQ(shown->actions()[0]->title(), "Ok");
    EXPECT_EQ(manager->data->city(), before);
    // A failed answer stores no history.
    EXPECT_FALSE(stored.groupSuite().data("previousWeatherData"));
    driver.advance(5);
    EXPECT_FALSE(AppSettings::lastReviewDate());
}

TEST_F(WeatherPageTest, GarbageOrASilentServiceEndsInTheSameAlert) {
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent" : "garbage");
        // Built inside the loop, this server replaces the fixture's as the shared service with a
        // 300 ms total timeout, and its destructor clears the shared service at the end of each
        // pass.
        shell_test::ForecastServer slow(std::chrono::milliseconds(300));
        if (silent) {
            // A hanging server never answers, so the 300 ms timeout produces the failure.
            slow.server.hang();
        } else {
            slow.server.respondWithFixture("invalid.json");
        }
        network->setStatus(net::PathStatus::unsatisfied);
        launch();
        ASSERT_TRUE(driver.runUntil([&] { return alert() != nullptr; }, 10));
        EXPECT_EQ(alert()->title(), "Cannot retrieve data");
        EXPECT_EQ(manager->data->city(), "Los Angeles");
        // Drops the pager so the next pass launches a new one.
        shown.reset();
    }
}

TEST_F(WeatherPageTest, AnUpdateTellsTheHoursInTheForecastsZoneAndTheBackgroundFollowsItsWeather) {
    // The test environment's device zone must be Los Angeles so that a switch to Berlin can be
    // told apart from it.
    ASSERT_EQ(foundation::TimeZone::current().identifier(), "America/Los_Angeles");
    network->setStatus(net::PathStatus::unsatisfied);
    launch();
    waitForAnswers(1);
    EXPECT_EQ(vayuna::hourFormatter().timeZone()->identifier(), "Europe/Berlin");
    EXPECT_EQ(vayuna::timeFormatter().timeZone()->identifier(), "Europe/Berlin");
    EXPECT_EQ(foundation::TimeZone::current().identifier(), "America/Los_Angeles") << "the device keeps its zone";
    // The recorded current conditions lead to the cloudy background type; the message shows the
    // icon if they don't.
    EXPECT_EQ(vayuna::currentImageWeatherType(), vayuna::ImageWeatherType::cloudy) << manager->data->currentLegacyIcon();
    vayuna::setFormatterTimeZones("");
    stratocore::WeatherData::updateFormatters("");
}

TEST_F(WeatherPageTest, TheReviewIsAskedOfTheStoreOnceAVersion) {
    ASSERT_TRUE(stored.standard()->set(AppSettings::firstAppLaunchKey, Date::distantPast()));
    AppSettings::setLaunchCountForVersion(2);
    // Store review requests persist across the process, so they are cleared before and after.
    review::StoreReview::clearRequests();
    launch();
    waitForAnswers(2);
    driver.advance(3);
    // Two updates run the rule twice, but the store is asked only once.
    EXPECT_EQ(review::StoreReview::requests().size(), 1u) << "the second update's rule finds it asked";
    review::StoreReview::clearRequests();
}

// One promotion row: the stored launch count, whether the game's scheme handler answers, whether a
// promotion date already exists, whether another alert is already presented, and whether the
// promotion should appear.
struct PromotionCase {
    const char* what;
    std::int64_t launches;
    bool installed;
    bool shownBefore;
    bool presenting;
    bool shows;
};

class PromotionTest : public WeatherPageTest, public ::testing::WithParamInterface<PromotionCase> {};

TEST_P(PromotionTest, ShowsOnceFromTheFourthLaunchWhenTheGameIsMissing3Point9SecondsAfterAnUpdate) {
    const auto& row = GetParam();
    testing_support::ScopedRecordingSpawner spawner;
    if (row.installed) {
        // Scripts a default handler for the game's scheme, so the game counts as installed.
        spawner->answer({"xdg-mime", "query", "default", "x-scheme-handler/nbrush"}, "numbrush.desktop\n");
    }
    ASSERT_TRUE(stored.standard()->set(AppSettings::appLaunchCountKey, row.launches));
    if (row.shownBefore) {
        // A distant-past date marks the promotion as already shown without mimicking a real
        // showing time.
        AppSettings::setCrossPromotionDate(Date::distantPast());
    }
    network->setStatus(net::PathStatus::unsatisfied);
    launch();
    waitForAnswers(1);
    if (row.presenting) {
        ASSERT_TRUE(shown->pager->present(ui::AlertController::create("Busy", "", ui::AlertControllerStyle::alert), false));
    }
    const Date updated = Date::now();
    testing_support::ConsoleCapture console;
    driver.advance(3.89);
    // Before 3.9 s the promotion date is either unset or still the distant-past marker.
    EXPECT_FALSE(AppSettings::crossPromotionDate() && *AppSettings::crossPromotionDate() != Date::distantPast());
    driver.advance(0.01);

    const auto promotion = alert();
    if (row.shows) {
        ASSERT_TRUE(promotion);
        EXPECT_EQ(promotion->title(), "Numbrush\n\n\n\n\n\n\n\n");
        EXPECT_EQ(promotion->message(), "Check out my family game that helps kids practice their math skills");
        ASSERT_EQ(promotion->actions().size(), 2u);
        EXPECT_EQ(promotion->actions()[0]->title(), "Download");
        EXPECT_EQ(promotion->actions()[1]->title(), "Cancel");
        ASSERT_TRUE(AppSettings::crossPromotionDate());
        EXPECT_NEAR(AppSettings::crossPromotionDate()->timeIntervalSince(updated), 3.9, 1e-6);
    } else {
        // Either nothing is presented or only the test's own busy alert is.
        EXPECT_TRUE(!promotion || promotion->title() == "Busy");
        // The console line appears only when the promotion was shown before.
        EXPECT_EQ(console.contains("Already showed the ad"), row.shownBefore);
        EXPECT_EQ(AppSettings::crossPromotionDate().has_value(), row.shownBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Gates, PromotionTest,
                         ::testing::Values(PromotionCase{"fourth launch", 4, false, false, false, true},
                                           PromotionCase{"third launch", 3, false, false, false, false},
                                           PromotionCase{"game installed", 9, true, false, false, false},
                                           PromotionCase{"shown before", 9, false, true, false, false},
                                           PromotionCase{"another screen open", 9, false, false, true, false}),
                         [](const auto& info) {
                             // Parameter names must be alphanumeric, so "fourth launch" becomes
                             // "fourthlaunch".
                             std::string name = info.param.what;
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

// MARK: Where a saved city lies

struct CityCase {
    // One lookup row: the saved city text, coordinates optionally saved with it, history entries
    // of name and place, and the coordinates expected, if any.
    const char* what;
    const char* saved;
    std::optional<DataPersistor::Coordinates> storedWithIt;
    std::vector<std::pair<std::string, DataPersistor::Coordinates>> history;
    std::optional<DataPersistor::Coordinates> expected;
};

// Uses stored state alone; no pager or forecast server is involved.
class SavedCityTest : public ::testing::TestWithParam<CityCase> {
protected:
    shell_test::StoredState stored;
};

// Writes the history as encoded weather data under "previousWeatherData", saves the city with or
// without coordinates, and sets one recent pick, so the test can check that the lookup leaves the
// last two untouched.
TEST_P(SavedCityTest, TakesTheFirstSourceThatReallyKnowsTheCity) {
    const auto& row = GetParam();
    std::vector<stratocore::WeatherData> history;
    for (const auto& [city, place] : row.history) {
        history.emplace_back(Units::metric, city, stratocore::WeatherResponse{place.latitude, place.longitude, {}, {}, {}, {}});
    }
    const auto text = foundation::JSONEncoder{}.encode(history);
    ASSERT_TRUE(text);
    ASSERT_TRUE(stored.groupSuite().set("previousWeatherData", foundation::Data(text->begin(), text->end())));
    ASSERT_TRUE(row.storedWithIt ? DataPersistor::saveCity(row.saved, *row.storedWithIt)
                                 : DataPersistor::saveCity(row.saved));
    ASSERT_TRUE(DataPersistor::setRecentPicks({"Oslo"}));

    // Coordinates are compared within 0.05 degrees, which tolerates rounding in whatever source
    // supplies them.
    const auto found = vayuna::savedCityCoordinates(row.saved);
    if (row.expected) {
        ASSERT_TRUE(found);
        EXPECT_NEAR(found->latitude, row.expected->latitude, 0.05);
        EXPECT_NEAR(found->longitude, row.expected->longitude, 0.05);
    } else {
        EXPECT_FALSE(found);
    }
    EXPECT_EQ(DataPersistor::loadLastLocation(), row.saved) << "the saved city stays";
    EXPECT_EQ(DataPersistor::getRecentPicks(), std::vector<std::string>{"Oslo"}) << "so do the picks";
}

const DataPersistor::Coordinates paris{48.8566, 2.3522};
const DataPersistor::Coordinates london{51.5072, -0.1276};
const DataPersistor::Coordinates nullIsland{0, 0};

// Saved coordinates win over a history entry with the same name, and a history entry is used only
// for its own city. Coordinates of exactly (0, 0), whether saved or in history, count as no place;
// text no source knows gives none.
INSTANTIATE_TEST_SUITE_P(
    Sources, SavedCityTest,
    ::testing::Values(
        CityCase{"stored with the city", "Paris, France", paris, {{"Paris", london}}, paris},
        CityCase{"from the matching history entry", "Paris, France", std::nullopt, {{"London", london}, {"Paris", paris}}, paris},
        CityCase{"never another citys entry", "Lyon", std::nullopt, {{"London", london}}, DataPersistor::Coordinates{45.76, 4.83}},
        CityCase{"a null island entry is no place", "Paris", std::nullopt, {{"Paris", nullIsland}}, DataPersistor::Coordinates{48.85, 2.35}},
        CityCase{"stored null island is no place", "Paris", nullIsland, {}, DataPersistor::Coordinates{48.85, 2.35}},
        CityCase{"a text no source knows", "Qwxzv Plmk", std::nullopt, {{"London", london}}, std::nullopt}),
    [](const auto& info) {
        // Same naming rule as the promotion cases: everything but letters and digits is removed.
        std::string name = info.param.what;
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    });

} // namespace
