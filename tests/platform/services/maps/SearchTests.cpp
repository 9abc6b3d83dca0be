// The completer and the local search over the index the build makes (and a missing one).
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dispatch/TestDriver.h"
#include "services/maps/LocalSearch.h"
#include "services/maps/SearchCompleter.h"

namespace {

using maps::SearchCompleter;
using Scripted = SearchCompleter::ScriptedQuery;

// What a completer told, in order: the fragment each answer was for, or the error.
struct Recorder final : maps::SearchCompleterDelegate {
    // One callback as seen by the delegate. The fragment is read from the completer when the
    // callback runs, and the error is null for an answer.
    struct Event {
        std::string fragment;
        std::vector<std::string> titles;
        foundation::ErrorPtr error;
    };
    std::vector<Event> events;

    void completerDidUpdateResults(SearchCompleter& completer) override {
        std::vector<std::string> titles;
        for (const auto& result : completer.results()) {
            titles.push_back(result.title);
            // Every completion carries its whole place text in the title and leaves the subtitle
            // empty.
            EXPECT_EQ(result.subtitle, "");
        }
        events.push_back({completer.queryFragment(), titles, nullptr});
    }
    void completerDidFail(SearchCompleter& completer, const foundation::ErrorPtr& error) override {
        events.push_back({completer.queryFragment(), {}, error});
    }
};

class Completer : public testing::Test {
protected:
    // The delegate is set before any query runs. Result types are narrowed to query completions,
    // the only kind expected to produce titles.
    void SetUp() override {
        completer->setDelegate(recorder);
        completer->setResultTypes(SearchCompleter::query);
    }
    // The script of query outcomes is static, so clearing it here stops unused outcomes leaking
    // into the next test.
    void TearDown() override { SearchCompleter::clearScript(); }

    // The titles of the answer to `fragment`, set on a fresh completer.
    std::vector<std::string> titlesFor(const std::string& fragment) {
        // Earlier events are cleared, so exactly one new event is expected once the pending work
        // runs. A missing answer shows up as an empty list after the failed check.
        recorder->events.clear();
        completer->setQueryFragment(fragment);
        driver.runPending();
        EXPECT_EQ(recorder->events.size(), 1u) << fragment;
        return recorder->events.empty() ? std::vector<std::string>{} : recorder->events.back().titles;
    }

    dispatch::TestDriver driver;
    // Held by shared_ptr so the recorder outlives the completer, including in the test that resets
    // the completer.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<SearchCompleter> completer = SearchCompleter::create();
};

TEST_F(Completer, NamesAndAlternateNamesCompleteWhateverTheCaseOrAccents) {
    // Other languages' names, older spellings and other scripts all complete to the place's own
    // title. Case and accents are folded away first.
    const std::pair<const char*, const char*> cases[] = {
        {"zur", "Zürich, Zurich, Switzerland"},  {"Zür", "Zürich, Zurich, Switzerland"},
        {"Zurich", "Zürich, Zurich, Switzerland"}, {"ZÜRICH", "Zürich, Zurich, Switzerland"},
        // Alternate names: other languages' and older spellings, and other scripts.
        {"Zurigo", "Zürich, Zurich, Switzerland"}, {"Genf", "Genève, Geneva, Switzerland"},
        {"münchen", "Munich, Bavaria, Germany"},     {"Moskva", "Moscow, Moscow, Russia"},
        {"Москва", "Moscow, Moscow, Russia"},        {"Lisbon", "Lisbon, Lisbon, Portugal"},
        {"Köln", "Köln, North Rhine-Westphalia, Germany"}, {"Cologne", "Köln, North Rhine-Westphalia, Germany"},
    };
    for (const auto& [fragment, first] : cases) {
        const auto titles = titlesFor(fragment);
        ASSERT_FALSE(titles.empty()) << fragment;
        EXPECT_EQ(titles.front(), first) << fragment;
    }
}

TEST_F(Completer, TitlesAreWholePlaceTextsDistinctAndRankedByPopulation) {
    const auto titles = titlesFor("Paris");
    ASSERT_LE(titles.size(), SearchCompleter::resultLimit);
    EXPECT_EQ(titles.front(), "Paris, Île-de-France, France");
    EXPECT_THAT(titles, testing::Contains("Paris, Texas, United States"));
    EXPECT_EQ(std::set<std::string>(titles.begin(), titles.end()).size(), titles.size());
    // A one-letter fragment fills the list to exactly resultLimit. Emoji, digits, control
    // characters and 10,000-character fragments give an empty answer with no error.
    EXPECT_EQ(titlesFor("s").size(), SearchCompleter::resultLimit);
    // Nothing matches: an empty answer, not an error.
    for (const std::string& fragment : std::vector<std::string>{"qqqzzx", "12345", "🌧️", std::string(10'000, 'k'), "a\x01\x7f"}) {
        EXPECT_THAT(titlesFor(fragment), testing::IsEmpty());
        EXPECT_EQ(recorder->events.back().error, nullptr);
    }
}

TEST_F(Completer, AnswersOnTheMainQueueAndOnlyForAChangedFragment) {
    // The answer is delivered only by the driver's pending work, never inside setQueryFragment.
    // Setting the same fragment again starts no new search, so five more seconds bring no further
    // event.
    completer->setQueryFragment("Bern");
    EXPECT_TRUE(completer->isSearching());
    EXPECT_TRUE(recorder->events.empty()) << "never inside the call";
    driver.runPending();
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_FALSE(completer->isSearching());
    completer->setQueryFragment("Bern");
    EXPECT_FALSE(completer->isSearching());
    driver.advance(5);
    EXPECT_EQ(recorder->events.size(), 1u);
}

TEST_F(Completer, ANewerFragmentDropsTheAnswersAndErrorsOfOlderOnes) {
    // The first is late, the second fails late, the third answers at once: only the third is heard.
    SearchCompleter::scriptQueries({{0.5, Scripted::Outcome::answer}, {0.3, Scripted::Outcome::failure}});
    completer->setQueryFragment("B");
    driver.runPending();
    completer->setQueryFragment("Be");
    driver.runPending();
    completer->setQueryFragment("Ber");
    driver.advance(1);
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(recorder->events[0].fragment, "Ber");
    EXPECT_EQ(recorder->events[0].error, nullptr);
    EXPECT_EQ(completer->results().front().title, recorder->events[0].titles.front());

    // An answer set while an older one is due still wins over it.
    SearchCompleter::scriptQueries({{0.2, Scripted::Outcome::answer}});
    completer->setQueryFragment("Zu");
    driver.advance(0.1);
    completer->setQueryFragment("Zur");
    driver.advance(1);
    ASSERT_EQ(recorder->events.size(), 2u);
    EXPECT_EQ(recorder->events[1].fragment, "Zur");
}

TEST_F(Completer, FragmentsSetWithinOneTurnStartOneQuery) {
    // Two fragments set in one turn make a single query for the last of them. That query uses up
    // the lone scripted failure, so the unscripted "Zürich" afterwards answers normally.
    SearchCompleter::scriptQueries({{0, Scripted::Outcome::failure}});
    completer->setQueryFragment("Zü");
    completer->setQueryFragment("Zür");
    driver.runPending();
    ASSERT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(recorder->events[0].fragment, "Zür");
    EXPECT_NE(recorder->events[0].error, nullptr);
    // Only the one query took a scripted outcome.
    EXPECT_FALSE(titlesFor("Zürich").empty());
}

TEST_F(Completer, FailuresAndTimeOutsAreErrorsToTellApart) {
    // The timeout is scripted at 0.25 s, so nothing is heard by 0.2 s and it is reported by 0.3 s.
    // "Lond" then takes the immediate failure. isTimeOut tells the two errors apart.
    SearchCompleter::scriptQueries({{0.25, Scripted::Outcome::timeOut}, {0, Scripted::Outcome::failure}});
    completer->setQueryFragment("Lon");
    driver.advance(0.2);
    EXPECT_TRUE(recorder->events.empty());
    driver.advance(0.1);
    completer->setQueryFragment("Lond");
    driver.runPending();
    ASSERT_EQ(recorder->events.size(), 2u);
    EXPECT_TRUE(SearchCompleter::isTimeOut(recorder->events[0].error));
    ASSERT_NE(recorder->events[1].error, nullptr);
    EXPECT_FALSE(SearchCompleter::isTimeOut(recorder->events[1].error));
    EXPECT_EQ(recorder->events[1].error->domain(), SearchCompleter::errorDomain);
    EXPECT_TRUE(completer->results().empty()) << "a failure keeps what was there";
    // The script is used up: the next query answers.
    EXPECT_FALSE(titlesFor("London").empty());
}

TEST_F(Completer, AMissingIndexIsAnErrorAndOtherKindsFindNothing) {
    // The completer is built with a loader that opens a nonexistent path. The error reaching the
    // delegate keeps the Gazetteer's domain.
    const auto missing = SearchCompleter::create([]() -> foundation::Result<std::shared_ptr<const maps::Gazetteer>> {
        return maps::Gazetteer::open("/nonexistent/gazetteer.index");
    });
    missing->setDelegate(recorder);
    missing->setQueryFragment("Zur");
    driver.runPending();
    ASSERT_EQ(recorder->events.size(), 1u);
    ASSERT_NE(recorder->events[0].error, nullptr);
    EXPECT_EQ(recorder->events[0].error->domain(), maps::Gazetteer::errorDomain);

    // Address and point-of-interest kinds find nothing in the index: the answer is empty, not an
    // error.
    completer->setResultTypes(SearchCompleter::address | SearchCompleter::pointOfInterest);
    EXPECT_THAT(titlesFor("Zur"), testing::IsEmpty());
}

TEST_F(Completer, ACancelledOrDestroyedCompleterAnswersNothing) {
    completer->setQueryFragment("Rom");
    // Cancelling before the pending work runs drops the answer. Destroying the completer drops it
    // too, even though the recorder is still alive.
    completer->cancel();
    driver.runPending();
    EXPECT_TRUE(recorder->events.empty());
    completer->setQueryFragment("Roma");
    completer.reset();
    driver.runPending();
    EXPECT_TRUE(recorder->events.empty());
}

// Runs a search for `text` to its end.
std::pair<std::optional<maps::LocalSearch::Response>, foundation::ErrorPtr> search(dispatch::TestDriver& driver,
                                                                                   const std::string& text) {
    // Holds the single answer. It stays empty if the completion never runs, and the value_or at
    // the end then returns no response and no error.
    std::optional<std::pair<std::optional<maps::LocalSearch::Response>, foundation::ErrorPtr>> answer;
    maps::LocalSearch::create({text})->start([&](auto response, auto error) { answer.emplace(response, error); });
    EXPECT_FALSE(answer) << "never inside the call";
    driver.runPending();
    EXPECT_TRUE(answer) << text;
    return answer.value_or(std::pair{std::nullopt, nullptr});
}

TEST(LocalSearch, EachFormOfAPlaceTextResolvesToItsOwnPlace) {
    dispatch::TestDriver driver;
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Paris, Île-de-France, France", "Paris", "FR"},
        {"Paris, France", "Paris", "FR"},
        {"Paris, TX, United States", "Paris", "US"},
        {"Paris, Texas, United States", "Paris", "US"},
        // A recent pick is stored capitalised.
        {"Zürich, Zurich, Switzerland", "Zürich", "CH"},
        {"New York City, New York, United States", "New York City", "US"},
    };
    for (const auto& [text, name, country] : cases) {
        const auto [response, error] = search(driver, text);
        ASSERT_TRUE(response) << text;
        EXPECT_EQ(error, nullptr);
        // Each form of the text gives exactly one map item, and the coordinate checks below tell
        // the French and Texan Paris apart.
        ASSERT_EQ(response->mapItems.size(), 1u);
        EXPECT_EQ(response->mapItems[0].name, name);
        EXPECT_EQ(response->mapItems[0].placemark.countryCode, country);
    }
    const auto france = search(driver, "Paris, France").first->mapItems[0].placemark.coordinate;
    const auto texas = search(driver, "Paris, TX, United States").first->mapItems[0].placemark.coordinate;
    EXPECT_NEAR(france.latitude, 48.85, 0.05);
    EXPECT_NEAR(texas.latitude, 33.66, 0.05);
}

TEST(LocalSearch, EmptyAndUnknownTextsAreErrors) {
    dispatch::TestDriver driver;
    // Blank texts fail with emptyQuery. Near-misses, very long texts and digits fail with
    // notFound.
    const std::pair<std::string, maps::Gazetteer::ErrorCode> cases[] = {
        {"", maps::Gazetteer::ErrorCode::emptyQuery},
        {"   ", maps::Gazetteer::ErrorCode::emptyQuery},
        {"Parisx, France", maps::Gazetteer::ErrorCode::notFound},
        {std::string(10'000, 'z'), maps::Gazetteer::ErrorCode::notFound},
        {"1234", maps::Gazetteer::ErrorCode::notFound},
    };
    for (const auto& [text, code] : cases) {
        const auto [response, error] = search(driver, text);
        EXPECT_FALSE(response);
        ASSERT_NE(error, nullptr) << text;
        EXPECT_EQ(error->code(), static_cast<int>(code)) << text;
    }
}

TEST(LocalSearch, ACancelledSearchNeverAnswersAndASearchStartsOnce) {
    dispatch::TestDriver driver;
    int answers = 0;
    auto search = maps::LocalSearch::create({"Bern"});
    // A second start on the same search is ignored: the total stays 1, not 11.
    search->start([&](auto, auto) { ++answers; });
    search->start([&](auto, auto) { answers += 10; });
    EXPECT_TRUE(search->isSearching());
    driver.runPending();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(search->isSearching());

    auto cancelled = maps::LocalSearch::create({"Bern"});
    // A search cancelled and released before its pending work runs never calls its completion.
    cancelled->start([&](auto, auto) { ++answers; });
    cancelled->cancel();
    cancelled.reset();
    driver.runPending();
    EXPECT_EQ(answers, 1);
}

} // namespace
