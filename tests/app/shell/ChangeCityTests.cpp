// The city-search screen over the pager: completion on the virtual clock, the lists, the selection and
// what it stores, the offline alert and the screen's life cycle.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/FileLocations.h"
#include "foundation/JSONEncoder.h"
#include "services/location/ScriptedLocationSource.h"
#include "services/maps/SearchCompleter.h"
#include "services/network/PathSource.h"
#include "services/network/ScriptedNetwork.h"
#include "ui/AlertController.h"
#include "ui/TableView.h"

#include "ShellTestSupport.h"
#include "backgrounds/BackgroundImageStore.h"
#include "shell/ChangeCityViewController.h"
#include "shell/Formatters.h"
#include "shell/WeatherViewController.h"
#include "support/TestEnvironment.h"

namespace {

using maps::SearchCompleter;
using stratocore::DataPersistor;
using testing::ElementsAre;
using Scripted = SearchCompleter::ScriptedQuery;

// The saved city's coordinates. Tests compare stored coordinates with this value to show that a
// selection changed nothing, and requestsAwayFromBerlin filters on the latitude text "52.52" that
// matches it.
constexpr DataPersistor::Coordinates berlin{52.52, 13.42};

/// The pager on a phone with "Berlin" saved, the recorded forecast on loopback, a network the test
/// switches and a scripted device position; `open()` presents the city search from the main page.
class ChangeCityTest : public ::testing::Test {
protected:
    // Installs the scripted network factory and position source, and saves Berlin, before the
    // pager is shown. The pager therefore starts on a saved city with these sources in place. The
    // previous factory and source are kept so the destructor can put them back.
    ChangeCityTest() {
        // The init-capture copies the shared_ptr, so the installed factory holds the scripted
        // network for as long as the factory is installed.
        previousFactory_ = net::PathSource::installFactory([network = network] { return network->makeSource(); });
        previousSource_ = location::LocationSource::install(positions);
        EXPECT_TRUE(DataPersistor::saveCity("Berlin", berlin));
        shown = std::make_unique<shell_test::ShownPager>(manager);
        page = shown->pager->mainPage();
    }
    // Undoes the constructor: clears the completer script, removes the stored change-city
    // background settings, tears down the pager, then restores the sources and resets both
    // formatters.
    ~ChangeCityTest() override {
        SearchCompleter::clearScript();
        (void)shell_test::StoredState::standard()->removeObject(vayuna::AppSettings::changecityBackgroundsKey);
        // The pager goes before the previous source and factory come back, so it is torn down
        // while the scripted ones are still installed.
        shown.reset();
        location::LocationSource::install(previousSource_);
        net::PathSource::installFactory(previousFactory_);
        vayuna::setFormatterTimeZones("");
        stratocore::WeatherData::updateFormatters("");
    }

    // Waits 0.3 s for the presentation to finish, then focuses the city field so that typed
    // characters and Return reach it. Returns null, with a recorded failure, if anything other
    // than the city screen was presented, so callers ASSERT on the result.
    std::shared_ptr<vayuna::ChangeCityViewController> open() {
        page->presentChangeCity();
        driver.advance(0.3);
        auto screen = std::dynamic_pointer_cast<vayuna::ChangeCityViewController>(shown->pager->presentedViewController());
        EXPECT_TRUE(screen);
        if (screen) {
            EXPECT_TRUE(screen->cityField()->becomeFirstResponder());
        }
        return screen;
    }
    /// Types `text` one character every `gap` seconds.
    void type(vayuna::ChangeCityViewController& screen, const std::vector<std::string>& characters, double gap) {
        for (const auto& character : characters) {
            screen.cityField()->insertText(character);
            driver.advance(gap);
        }
    }
    // Null when nothing is presented over the screen, or when what is presented is not an alert.
    std::shared_ptr<ui::AlertController> alertOver(const vayuna::ChangeCityViewController& screen) const {
        return std::dynamic_pointer_cast<ui::AlertController>(screen.presentedViewController());
    }
    /// The weather requests for somewhere other than the saved Berlin.
    std::vector<testing_support::SeenRequest> requestsAwayFromBerlin() const {
        // Compares the latitude parameter as text, so any latitude not written exactly as "52.52"
        // counts as away.
        std::vector<testing_support::SeenRequest> away;
        for (const auto& request : forecasts.weatherRequests()) {
            if (request.params.find("latitude")->second != "52.52") {
                away.push_back(request);
            }
        }
        return away;
    }
    // The completion container's frame height. The tests expect 36 per listed row, capped at 180.
    double completionHeight(const vayuna::ChangeCityViewController& screen) const {
        return screen.autoCompleteContainer()->frame().size.height;
    }

    // The virtual clock. Every wait in these tests is an advance or runUntil on it, never real
    // time.
    dispatch::TestDriver driver;
    shell_test::StoredState stored;
    shell_test::ForecastServer forecasts;
    std::shared_ptr<net::ScriptedNetwork> network = net::ScriptedNetwork::create();
    std::shared_ptr<location::ScriptedLocationSource> positions = location::ScriptedLocationSource::create();
    // Built from the metric sample, so the pager has weather to show before any request is
    // answered.
    std::shared_ptr<stratocore::Stratocore> manager =
        stratocore::Stratocore::create(stratocore::WeatherData::getSample(shell_test::Units::metric));
    // Made in the constructor body, after the sources are installed and Berlin is saved. It is not
    // made at its declaration.
    std::unique_ptr<shell_test::ShownPager> shown;
    std::shared_ptr<vayuna::WeatherViewController> page;

private:
    // Whatever installFactory returned when the scripted factory went in. The destructor
    // reinstalls it.
    net::PathSource::Factory previousFactory_;
    std::shared_ptr<location::LocationSource> previousSource_;
};

// MARK: Completion

TEST_F(ChangeCityTest, TypingFastAsksOnceWithEveryLetterAndListsTheAnswer) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    const auto handler = screen->autoCompleteTable()->handler();
    type(*screen, {"Z", "ü", "r"}, 0.05);
    EXPECT_EQ(handler->completer()->queryFragment(), "") << "no query while typing goes on";
    // The last letter was typed 0.05 s ago. Another 0.06 s makes it 0.11 s, which passes the 0.1-s
    // wait, so one query asks for all three letters.
    driver.advance(0.06);
    EXPECT_EQ(handler->completer()->queryFragment(), "Zür");
    const auto names = screen->autoCompleteTable()->completionResults();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Zürich, Zurich, Switzerland");
    // The spinner is already hidden once the answer is listed.
    EXPECT_TRUE(screen->cityFieldActivity()->isHidden());
    driver.advance(0.3);
    // Checked after the 0.3-s resize. For example, three names give 3 × 36 = 108, and eight names
    // stop at 180.
    EXPECT_DOUBLE_EQ(completionHeight(*screen), std::min(names.size() * 36.0, 180.0));
    // While the list shows, the recent-picks constraint is 20 and the check button is faded out.
    // The collapse in the next test sets 50 and brings the button back.
    EXPECT_DOUBLE_EQ(screen->recentPicksTableConstraint()->constant(), 20);
    EXPECT_DOUBLE_EQ(screen->checkBtn()->alpha(), 0);
}

TEST_F(ChangeCityTest, TheContainerGrowsByRowsUpToFiveAndCollapsesWhenTheListEmpties) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    screen->cityField()->setText("Spr");
    const auto list = screen->autoCompleteTable();
    // Pairs of row count and expected height: 3 rows give 108, 5 and 8 rows both give the 180 cap,
    // and 1 row gives 36.
    for (const auto& [count, height] : std::vector<std::pair<int, double>>{{3, 108}, {5, 180}, {8, 180}, {1, 36}}) {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            names.push_back("Springfield " + std::to_string(i));
        }
        // Feeds the list directly, bypassing the completer, so only the resizing is tested.
        list->updateResults(names);
        driver.advance(0.25);
        EXPECT_DOUBLE_EQ(completionHeight(*screen), height) << count;
        EXPECT_EQ(list->tableView()->numberOfRows(0), count);
    }
    list->updateResults({});
    // At 0.29 s the container is already collapsed and the constraint is back at 50, while the
    // button is still at alpha 0. At 0.31 s it is at 1.
    driver.advance(0.29);
    EXPECT_DOUBLE_EQ(completionHeight(*screen), 0);
    EXPECT_DOUBLE_EQ(screen->recentPicksTableConstraint()->constant(), 50);
    EXPECT_DOUBLE_EQ(screen->checkBtn()->alpha(), 0) << "the check button comes back after the collapse";
    driver.advance(0.02);
    EXPECT_DOUBLE_EQ(screen->checkBtn()->alpha(), 1);
}

TEST_F(ChangeCityTest, ClearingTheFieldEmptiesTheListAndALateListIsDropped) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    // Three letters, then 0.5 s: one query, answered and listed, so the later emptiness is the
    // result of clearing.
    type(*screen, {"B", "e", "r"}, 0.02);
    driver.advance(0.5);
    ASSERT_FALSE(screen->autoCompleteTable()->completionResults().empty());

    // The answer to "Bern" is late; the field is emptied before it comes.
    SearchCompleter::scriptQueries({{0.3, Scripted::Outcome::answer}});
    // After 0.11 s the query for "Bern" has started, and its answer is still 0.3 s away.
    type(*screen, {"n"}, 0.11);
    screen->cityField()->setText("");
    // Inserting and deleting a character empties the field through edits as well as through the
    // direct set.
    screen->cityField()->insertText("x");
    screen->cityField()->deleteBackward();
    driver.advance(0.11);
    EXPECT_TRUE(screen->autoCompleteTable()->completionResults().empty());
    EXPECT_TRUE(screen->cityFieldActivity()->isHidden());
    // 0.6 s carries the clock well past the delayed answer.
    driver.advance(0.6);
    EXPECT_TRUE(screen->autoCompleteTable()->completionResults().empty()) << "the late list is dropped";
    EXPECT_DOUBLE_EQ(completionHeight(*screen), 0);
    EXPECT_EQ(screen->checkBtn()->currentTitle(), "Search Location");

    // Five letters 0.01 s apart, then 0.5 s: the query for "qqqzx" runs and lists nothing, and the
    // check button's title reports it.
    type(*screen, {"q", "q", "q", "z", "x"}, 0.01);
    driver.advance(0.5);
    EXPECT_EQ(screen->checkBtn()->currentTitle(), "No results found.");
}

TEST_F(ChangeCityTest, CompletionsWhoseSubtitleHoldsADigitAreNotListed) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    // Answered at once. Two subtitles hold a digit: an ASCII one and a non-ASCII one, which is
    // filtered too. The empty subtitle and the letters-only subtitle are kept.
    SearchCompleter::scriptQueries({{0, Scripted::Outcome::answer,
                                     std::vector<maps::SearchCompletion>{{"Paris, France", ""},
                                                                         {"Paris Road", "12 Rue"},
                                                                         {"Parish Hall", "Block ٣"},
                                                                         {"Parisot, France", "Tarn"}}}});
    // The 0.2 s after "P" passes the 0.1-s wait, so the query runs on the single letter.
    type(*screen, {"P"}, 0.2);
    EXPECT_THAT(screen->autoCompleteTable()->completionResults(), ElementsAre("Paris, France", "Parisot, France"));
}

TEST_F(ChangeCityTest, ATimedOutQueryIsAskedAgainHalfASecondAfterEachTimeOut) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    // Two time-outs, each 0.2 s after its query starts. The third query is not scripted, and the
    // assertion at the end shows it answered.
    SearchCompleter::scriptQueries({{0.2, Scripted::Outcome::timeOut}, {0.2, Scripted::Outcome::timeOut}});
    type(*screen, {"L", "y", "o"}, 0.01);
    // The query starts 0.1 s after the last letter and times out 0.2 s later.
    driver.advance(0.09 + 0.2 + 0.01);
    EXPECT_FALSE(screen->cityFieldActivity()->isHidden()) << "the spinner stays while the retry waits";
    EXPECT_TRUE(screen->autoCompleteTable()->completionResults().empty());
    // The clock is now 0.76 s after the last letter, 0.46 s after the time-out at 0.3 s, so the
    // retry due at 0.8 s has not run.
    driver.advance(0.45);
    EXPECT_TRUE(screen->autoCompleteTable()->completionResults().empty()) << "not asked again before 0.5 s";
    // Asked again at 0.5 s, timed out again 0.2 s later, asked again 0.5 s after that: answered.
    driver.advance(0.1 + 0.2 + 0.5);
    ASSERT_FALSE(screen->autoCompleteTable()->completionResults().empty());
    EXPECT_EQ(screen->autoCompleteTable()->completionResults().front(), "Lyon, Auvergne-Rhône-Alpes, France");
    EXPECT_EQ(alertOver(*screen), nullptr);
}

TEST_F(ChangeCityTest, AFailedQueryShowsTheSearchAlertAndKeepsTheList) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    // The 0.2-s gaps let queries for "O" and "Os" run, so a list exists before the failure.
    type(*screen, {"O", "s"}, 0.2);
    const auto listed = screen->autoCompleteTable()->completionResults();
    ASSERT_FALSE(listed.empty());
    // The failure is answered at once on the query for "Osl".
    SearchCompleter::scriptQueries({{0, Scripted::Outcome::failure}});
    type(*screen, {"l"}, 0.2);
    const auto alert = alertOver(*screen);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Unable to search");
    // Only the fixed opening and the blank line are checked. What follows them is not.
    EXPECT_THAT(alert->message(), testing::StartsWith("Cannot perform search queries. Please try again later.\n\n"));
    // A failed query leaves the previous completions listed.
    EXPECT_EQ(screen->autoCompleteTable()->completionResults(), listed);
    EXPECT_TRUE(screen->cityFieldActivity()->isHidden());
}

// MARK: Selection

TEST_F(ChangeCityTest, ASelectionSavesTheTextWithItsPlaceAsksUnderTheNameAndClosesTheScreen) {
    // The stored pick differs in case from the text selected below. The result shows the stored
    // spelling moved to the front and no second entry added.
    ASSERT_TRUE(DataPersistor::setRecentPicks({"Paris, Texas, United States", "New York, Ny, United States", "Rome"}));
    const auto screen = open();
    ASSERT_TRUE(screen);
    screen->selectCity("new YORK, NY, United States");
    EXPECT_EQ(DataPersistor::loadLastLocation(), "Berlin") << "nothing is saved before the place is found";
    driver.runPending();
    // The saved location keeps the selected spelling, not the stored pick's.
    EXPECT_EQ(DataPersistor::loadLastLocation(), "new YORK, NY, United States");
    const auto place = DataPersistor::loadChosenCityCoordinates();
    ASSERT_TRUE(place);
    EXPECT_NEAR(place->latitude, 40.71, 0.05);
    EXPECT_THAT(DataPersistor::getRecentPicks(),
                ElementsAre("New York, Ny, United States", "Paris, Texas, United States", "Rome"));
    driver.advance(0.3);
    EXPECT_EQ(shown->pager->presentedViewController(), nullptr);
    // The weather's city is the selected text up to its first comma, kept in its case.
    ASSERT_TRUE(driver.runUntil([&] { return manager->data->city() == "new YORK"; }, 10));
    // Exactly one request left Berlin, and it was at the found place near 40.7.
    ASSERT_EQ(requestsAwayFromBerlin().size(), 1u);
    EXPECT_EQ(requestsAwayFromBerlin()[0].params.find("latitude")->second.substr(0, 4), "40.7");
}

TEST_F(ChangeCityTest, ATextTheSearchCannotPlaceChangesNothingAndLeavesTheScreenOpen) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    // Return with nothing listed hands over an empty text; one character is too short to ask for.
    for (const std::string& text : std::vector<std::string>{"", "Z", "Nowhere, Narnia", std::string(10'000, 'q'), "\u05d9\u05e8\u05d5\u05e9\u05dc\u05d9\u05dd\u200f",
                                   "🌧️☔", "Ber\x01\x7flin", "12345"}) {
        screen->selectCity(text);
        driver.advance(0.4);
        // Only the first 20 bytes go into the failure message, so the 10,000-character text stays
        // readable.
        EXPECT_EQ(DataPersistor::loadLastLocation(), "Berlin") << text.substr(0, 20);
        EXPECT_EQ(DataPersistor::loadChosenCityCoordinates(), berlin);
        EXPECT_EQ(shown->pager->presentedViewController(), screen);
    }
    // No text got into the recent picks and no weather request left Berlin.
    EXPECT_THAT(DataPersistor::getRecentPicks(), testing::IsEmpty());
    EXPECT_TRUE(requestsAwayFromBerlin().empty());
}

TEST_F(ChangeCityTest, TheRefreshAsksForThePickedPlaceNotAnotherOfTheSameName) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    // Picks the Texas Paris. The shortened city name "Paris" is then shared with the history entry
    // written below.
    screen->selectCity("Paris, TX, United States");
    driver.advance(0.4);
    ASSERT_TRUE(driver.runUntil([&] { return manager->data->city() == "Paris"; }, 10));
    // The history's newest "Paris", whose name the pick contains, is Paris, France.
    const std::vector<stratocore::WeatherData> history{
        {shell_test::Units::metric, "Paris", stratocore::WeatherResponse{48.85, 2.35, {}, {}, {}, {}}}};
    const auto text = foundation::JSONEncoder{}.encode(history);
    ASSERT_TRUE(text);
    ASSERT_TRUE(stored.groupSuite().set("previousWeatherData", foundation::Data(text->begin(), text->end())));
    page->refreshWeather();
    // Two away requests: the one from the selection and the one from the refresh.
    ASSERT_TRUE(driver.runUntil([&] { return requestsAwayFromBerlin().size() == 2; }, 10));
    for (const auto& request : requestsAwayFromBerlin()) {
        // Both requests carry the Texas coordinates, 33.6 and -95., never the history's 48.85. The
        // refresh therefore uses the picked place, not a lookup by name.
        EXPECT_EQ(request.params.find("latitude")->second.substr(0, 4), "33.6");
        EXPECT_EQ(request.params.find("longitude")->second.substr(0, 4), "-95.");
    }
}

TEST_F(ChangeCityTest, ChoosingAPickAgainMovesItToTheFrontOnce) {
    ASSERT_TRUE(DataPersistor::setRecentPicks({"Rome, Lazio, Italy", "Zürich, Zurich, Switzerland"}));
    const auto screen = open();
    ASSERT_TRUE(screen);
    const auto picks = screen->picksTable();
    EXPECT_DOUBLE_EQ(picks->view()->alpha(), 1);
    ASSERT_EQ(picks->tableView()->numberOfRows(0), 2);
    // Section 0, row 1: the second pick, Zürich.
    picks->didSelectRow(*picks->tableView(), {0, 1});
    driver.advance(0.4);
    // The chosen pick moves to the front and is not duplicated. The other pick keeps its order.
    EXPECT_THAT(DataPersistor::getRecentPicks(), ElementsAre("Zürich, Zurich, Switzerland", "Rome, Lazio, Italy"));
    EXPECT_EQ(DataPersistor::loadLastLocation(), "Zürich, Zurich, Switzerland");
}

// MARK: The recent picks

TEST_F(ChangeCityTest, WithoutPicksTheListIsInvisibleAndADeletedPickStaysGone) {
    auto screen = open();
    ASSERT_TRUE(screen);
    // With no picks stored, the list is fully transparent.
    EXPECT_DOUBLE_EQ(screen->picksTable()->view()->alpha(), 0);
    screen->backButtonPressed();
    driver.advance(0.3);

    // Stored after the first screen closed. The reopened screen's list reads them.
    ASSERT_TRUE(DataPersistor::setRecentPicks({"Oslo", "Bern", "Lima"}));
    screen = open();
    const auto picks = screen->picksTable();
    // Removes row 1, "Bern". The stored picks and the table's row count both drop to two.
    picks->commitEditingStyle(*picks->tableView(), ui::TableViewCellEditingStyle::remove, {0, 1});
    driver.advance(0.4);
    EXPECT_THAT(DataPersistor::getRecentPicks(), ElementsAre("Oslo", "Lima"));
    EXPECT_EQ(picks->tableView()->numberOfRows(0), 2);
    for (int i = 0; i < 2; ++i) {
        // Removing row 0 twice empties both the stored picks and the table.
        picks->commitEditingStyle(*picks->tableView(), ui::TableViewCellEditingStyle::remove, {0, 0});
        driver.advance(0.4);
    }
    EXPECT_THAT(DataPersistor::getRecentPicks(), testing::IsEmpty());
    EXPECT_DOUBLE_EQ(picks->view()->alpha(), 1) << "emptied here, the list stays visible";

    // The colour given to applyColor is the one cellsColor reports.
    picks->applyColor(gfx::Color::rgb(1, 0, 0));
    EXPECT_EQ(picks->cellsColor(), gfx::Color::rgb(1, 0, 0));
}

// MARK: The screen

TEST_F(ChangeCityTest, TheListsAndTheMonitorLastUntilTheScreenItselfIsDismissed) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    // A full-screen presentation over the screen (the photo picker) makes it disappear and come back.
    auto cover = ui::ViewController::create();
    // A non-animated cover presented over the screen, then dismissed. The lists, the network
    // monitor and the field's delegate must all survive it.
    ASSERT_TRUE(screen->present(cover, false));
    cover->dismiss(false);
    driver.runPending();
    EXPECT_TRUE(screen->picksTable());
    EXPECT_TRUE(screen->autoCompleteTable());
    EXPECT_TRUE(screen->isMonitoringNetwork());
    // Typed text still reaches the completion handler after the cover goes.
    EXPECT_EQ(screen->cityField()->delegate(), screen->autoCompleteTable()->handler());

    screen->backButtonPressed();
    driver.advance(0.3);
    // Back tears everything down: both lists, the monitor and all but one child controller.
    EXPECT_FALSE(screen->picksTable());
    EXPECT_FALSE(screen->autoCompleteTable());
    EXPECT_FALSE(screen->isMonitoringNetwork());
    EXPECT_EQ(screen->children().size(), 1u) << "only the credit's host stays";
    // A selection made as the screen goes changes nothing.
    screen->selectCity("Zürich, Zurich, Switzerland");
    driver.runPending();
    EXPECT_EQ(DataPersistor::loadLastLocation(), "Berlin");
}

TEST_F(ChangeCityTest, AnAnswerOrTypingArrivingAfterDismissalStoresNothing) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    // The selection is still pending when Back is pressed in the same turn.
    screen->selectCity("Zürich, Zurich, Switzerland");
    screen->backButtonPressed();
    // Typing and Return while the screen goes.
    type(*screen, {"R", "o", "m"}, 0.05);
    screen->cityField()->pressKey(ui::TextInputKey::returnKey);
    driver.advance(0.4);
    EXPECT_EQ(DataPersistor::loadLastLocation(), "Berlin");
    EXPECT_EQ(shown->pager->presentedViewController(), nullptr);
    // Neither the pending selection nor Return led to a weather request away from Berlin.
    EXPECT_TRUE(requestsAwayFromBerlin().empty());
}

TEST_F(ChangeCityTest, ADismissedScreenGoesWithItsListsAndHandlerWhateverWasPending) {
    // Weak pointers observe the screen and handler without keeping them alive after the scope
    // below ends.
    std::weak_ptr<vayuna::ChangeCityViewController> gone;
    std::weak_ptr<vayuna::AutocompleteHandler> handler;
    {
        const auto screen = open();
        ASSERT_TRUE(screen);
        gone = screen;
        handler = screen->autoCompleteTable()->handler();
        // The first query times out after 0.1 s. The last letter is then still inside its 0.1-s
        // wait when Back is pressed.
        SearchCompleter::scriptQueries({{0.1, Scripted::Outcome::timeOut}});
        type(*screen, {"G", "e"}, 0.11);
        type(*screen, {"n"}, 0.01);
        screen->backButtonPressed();
    }
    // Two seconds outlast the 0.5-s retry and the 0.1-s wait, so anything they hold would have run
    // and let go.
    driver.advance(2);
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(handler.expired());
}

TEST_F(ChangeCityTest, TheExportLeavesOutTheBackChangeImageAndExportButtons) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    const std::vector<std::shared_ptr<ui::View>> buttons{screen->backButton(), screen->changeImageButton(),
                                                         screen->exportButton(), screen->checkBtn()};
    std::vector<bool> hiddenWhileDrawn;
    // Replaces the snapshot step with a closure that records each button's hidden state at the
    // moment of drawing. The closure runs synchronously inside exportButtonPressed, so its
    // references to the locals stay valid.
    screen->generateSnapshotForExport = [&]() -> std::optional<gfx::Image> {
        for (const auto& button : buttons) {
            hiddenWhileDrawn.push_back(button->isHidden());
        }
        return gfx::Image();
    };
    screen->exportButtonPressed(*screen->exportButton());
    // Back, change-image and export are hidden while drawing; the check button is not. All four
    // are shown again afterwards.
    EXPECT_THAT(hiddenWhileDrawn, ElementsAre(true, true, true, false));
    for (const auto& button : buttons) {
        EXPECT_FALSE(button->isHidden());
    }
    EXPECT_TRUE(screen->socialExport());
}

TEST_F(ChangeCityTest, OneOfflineAlertAtATimeAndARefusedOneDoesNotCount) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    // The record of refused presentations is the process's: start from none and leave none behind.
    ui::ViewController::clearPresentationRefusals();
    // A null shared_ptr with a deleter acts as a scope guard. Its deleter runs when the test
    // leaves, including through a failed ASSERT.
    const std::shared_ptr<void> clearAfter(nullptr, [](void*) { ui::ViewController::clearPresentationRefusals(); });
    // Two offline reports in a row, separated by a recovery.
    network->setStatus(net::PathStatus::unsatisfied);
    network->setStatus(net::PathStatus::satisfied);
    network->setStatus(net::PathStatus::unsatisfied);
    ASSERT_TRUE(driver.runUntil([&] { return alertOver(*screen) != nullptr; }, 5));
    driver.advance(0.3);
    const auto alert = alertOver(*screen);
    EXPECT_EQ(alert->title(), "No internet connectivity");
    EXPECT_EQ(alert->message(), "Please connect to the internet in order to retrieve weather information");
    (void)driver.runUntil([] { return false; }, 0.1);
    EXPECT_EQ(ui::ViewController::presentationRefusals().size(), 0u) << "the second report queued no alert";
    // Taps Ok to close the alert, so the next part starts with nothing presented over the screen.
    EXPECT_TRUE(alert->tapAction("Ok"));
    driver.advance(0.3);

    // Another presentation is showing: the alert is refused, and the next report tries again.
    auto cover = ui::ViewController::create();
    // The cover makes the screen refuse the next alert presentation. The refusal is recorded.
    ASSERT_TRUE(screen->present(cover, false));
    network->setStatus(net::PathStatus::satisfied);
    network->setStatus(net::PathStatus::unsatisfied);
    ASSERT_TRUE(driver.runUntil([&] { return !ui::ViewController::presentationRefusals().empty(); }, 5));
    cover->dismiss(false);
    network->setStatus(net::PathStatus::satisfied);
    network->setStatus(net::PathStatus::unsatisfied);
    // After the cover goes, a new report shows the alert. The refused attempt did not count as one
    // already showing.
    ASSERT_TRUE(driver.runUntil([&] { return alertOver(*screen) != nullptr; }, 5));
}

TEST_F(ChangeCityTest, TheCurrentLocationForgetsTheCityAsksTheDeviceAndCloses) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    testing_support::ConsoleCapture console;
    // The stored location is cleared synchronously, before any clock advance. One location session
    // is running and the screen has closed after 0.3 s.
    screen->currentLocationButtonPressed();
    EXPECT_TRUE(console.contains("Started updating location"));
    EXPECT_EQ(DataPersistor::loadLastLocation(), std::nullopt);
    driver.advance(0.3);
    EXPECT_EQ(positions->runningSessions(), 1u);
    EXPECT_EQ(shown->pager->presentedViewController(), nullptr);
}

TEST_F(ChangeCityTest, TheCheckButtonTakesTheFirstCompletionOrAsksForALocation) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    // With nothing typed, the check button asks for a location in an alert with an empty message.
    screen->checkWeatherButton();
    driver.advance(0.3);
    auto alert = alertOver(*screen);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Please enter a valid location");
    EXPECT_EQ(alert->message(), "");
    // Ok closes the alert before typing starts.
    alert->tapAction("Ok");
    driver.advance(0.3);

    // Typing "Zür" and waiting 0.2 s lists completions. The check button then saves the first one
    // and closes the screen.
    type(*screen, {"Z", "ü", "r"}, 0.01);
    driver.advance(0.2);
    screen->checkWeatherButton();
    driver.advance(0.4);
    EXPECT_EQ(DataPersistor::loadLastLocation(), "Zürich, Zurich, Switzerland");
    EXPECT_EQ(shown->pager->presentedViewController(), nullptr);
}

TEST_F(ChangeCityTest, ReturnPicksTheFirstCompletion) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    type(*screen, {"B", "e", "r", "n"}, 0.01);
    driver.advance(0.2);
    const auto first = screen->autoCompleteTable()->completionResults().at(0);
    // Return is handled, and it also takes focus from the field before the selection is saved.
    EXPECT_TRUE(screen->cityField()->pressKey(ui::TextInputKey::returnKey));
    EXPECT_FALSE(screen->cityField()->isFirstResponder());
    driver.advance(0.4);
    EXPECT_EQ(DataPersistor::loadLastLocation(), first);
}

TEST_F(ChangeCityTest, TheMainPagePresentsItsOwnScreenWithItsBackgroundAndLightStatusBar) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    // The screen's weather delegate is the main page that presented it.
    EXPECT_EQ(screen->weatherDelegate(), std::static_pointer_cast<vayuna::WeatherRequestor>(page));
    EXPECT_EQ(screen->preferredStatusBarStyle(), ui::StatusBarStyle::lightContent);
    const auto picture = screen->backgroundImage();
    ASSERT_TRUE(picture);
    ui::ImageView& shownPicture = *picture;
    EXPECT_GT(shownPicture.image().size().width, 0);
    // Only the sizes are compared: the shown picture matches the built-in one in size.
    EXPECT_EQ(shownPicture.image().size(), vayuna::builtInBackgroundImage("bgselect3", vayuna::BuiltInForm::full).size());
    driver.advance(0.2);
    // The parallax motion effect is attached by 0.2 s after opening, not at presentation.
    EXPECT_EQ(shownPicture.motionEffects().size(), 1u) << "the parallax";
}

TEST_F(ChangeCityTest, AStoredPictureShowsOnlyWhileTheSetMarksASlotCustom) {
    const auto slot = vayuna::PickerHostType::changeCity(vayuna::ImageWeatherType::all);
    // A 40 × 80 picture is stored in the screen's slot. The size tells it apart from the built-in
    // picture.
    ASSERT_TRUE(vayuna::saveBackgroundImage(gfx::Image::filled({40, 80}, 1, gfx::Color::orange()), slot));
    for (const bool custom : {false, true}) {
        // Runs the loop once with the slot not custom and once custom. Only the custom run shows
        // the stored picture.
        slot.updateBackgroundSettings([custom](vayuna::Background& background) { background.customBackground = custom; });
        const auto screen = open();
        ASSERT_TRUE(screen);
        const auto picture = screen->backgroundImage();
        ASSERT_TRUE(picture);
        const gfx::Size shownSize = picture->image().size();
        EXPECT_EQ(shownSize == gfx::Size(40, 80), custom);
        screen->backButtonPressed();
        driver.advance(0.4);
    }
    // Removes the stored file and resets the store so that later tests start from the built-in
    // pictures.
    std::filesystem::remove(foundation::FileLocations::documentsDirectory() / slot.fileName());
    vayuna::resetBackgroundImageStore();
}

// MARK: The background editor

TEST_F(ChangeCityTest, TheEditorOpensForTheScreensOwnSlotAndARotationRebuildsItClosed) {
    const auto slot = vayuna::PickerHostType::changeCity(vayuna::ImageWeatherType::all);
    // A stored blur of 0.8.
    slot.updateBackgroundSettings([](vayuna::Background& background) { background.blurSetting = 0.8f; });
    const auto screen = open();
    ASSERT_TRUE(screen);
    driver.advance(0.2);
    const auto first = screen->imageMenu();
    EXPECT_EQ(first->hostType, slot);
    // The stored blur shows on this screen as soon as the menu is made.
    EXPECT_NEAR(screen->blurAnimator()->fractionComplete(), 0.4, 1e-6);

    // Opens the menu. The rotation below then closes it and replaces it with a new, hidden menu
    // for the same slot, and the old menu leaves the view.
    screen->imageChangePressed();
    EXPECT_TRUE(first->isVisible);
    driver.advance(0.3);
    screen->transitionToSize({667, 375});
    EXPECT_FALSE(first->isVisible);
    driver.advance(0.2);
    const auto rebuilt = screen->imageMenu();
    EXPECT_NE(rebuilt, first);
    EXPECT_EQ(rebuilt->hostType, slot);
    EXPECT_FALSE(rebuilt->isVisible);
    EXPECT_EQ(first->superview(), nullptr);

    // Two rotations at once leave one menu in the screen's view.
    screen->transitionToSize({375, 667});
    screen->transitionToSize({667, 375});
    driver.advance(0.2);
    int menus = 0;
    for (const auto& subview : screen->view()->subviews()) {
        menus += std::dynamic_pointer_cast<vayuna::ImageMenu>(subview) != nullptr;
    }
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(screen->imageMenu()->superview(), screen->view());
}

} // namespace
