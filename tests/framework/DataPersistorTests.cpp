/*
 * Tests the data persistor's storage of the chosen city and its coordinates, recent picks,
 * preferred units, launch date and weather history, all kept in the app-group user-defaults suite.
 * Besides round trips, it covers moving an older city out of the standard suite, writes that fail
 * and must print their error while leaving stored values intact, and rejection of malformed or
 * stale stored values. It also covers the history length cap, concurrent appends from threads and
 * from child processes, a process killed mid-append, and recovery from a damaged history. Child
 * processes run the registered append-history role and report back in lines. UnwritableGroupSuite
 * forces every group write to fail while it lives.
 */
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "StratocoreTestSupport.h"
#include "WeatherHistory.h"
#include "foundation/JSONEncoder.h"
#include "stratocore/DataPersistor.h"
#include "support/ChildProcess.h"
#include "support/LoopbackServer.h"
#include "support/TestEnvironment.h"

namespace {

using namespace stratocore_test;
using stratocore::DataPersistor;
using Coordinates = stratocore::DataPersistor::Coordinates;
namespace detail = stratocore::detail;

using DataPersistorTest = StorageTest;

// City names in stored order, so whole histories can be compared as lists.
std::vector<std::string> cities(const std::vector<WeatherData>& history) {
    std::vector<std::string> names;
    for (const auto& item : history) {
        names.push_back(item.city());
    }
    return names;
}

// A child process that appends "<prefix><n>" for n from 0 to count - 1 and reports each n once its
// append has returned. With a third argument it first reports "ready" and waits for that file to appear,
// so that several children start appending at the same moment.
const bool appenderRole = testing_support::registerChildRole("append-history", [](const std::vector<std::string>& arguments) {
    const auto& prefix = arguments.at(0);
    const int count = std::stoi(arguments.at(1));
    if (arguments.size() > 2) {
        testing_support::reportToParent("ready");
        // Polls once a millisecond. After more than 10,000 tries the child gives up with exit code
        // 3, which differs from the failed-append code 1.
        for (int waited = 0; !std::filesystem::exists(arguments[2]); ++waited) {
            if (waited > 10000) {
                return 3;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    for (int index = 0; index < count; ++index) {
        // An index is reported only after its append has returned, so every reported name must be
        // found in the store afterwards.
        if (!detail::appendToWeatherHistory(entry(prefix + std::to_string(index)))) {
            return 1;
        }
        testing_support::reportToParent(std::to_string(index));
    }
    return 0;
});

// Stores raw text as data under the history key without going through the encoder, so tests can
// plant damaged or older formats.
void storeHistoryText(const std::string& text) {
    (void)groupSuite().set("previousWeatherData", foundation::Data(text.begin(), text.end()));
}

/// While it lives, the app-group suite's file is moved aside (intact, readable through `aside()`) and a
/// dangling link stands in its place, so that every write to the suite fails and reads find nothing.
/// The standard suite is untouched. Afterwards the suite starts a fresh file on its next write.
class UnwritableGroupSuite {
public:
    // The database file and its write-ahead log are moved into the temporary folder if present,
    // and the shared-memory file is deleted. A link to a missing path then takes the database's
    // place, so opening it for a write fails.
    UnwritableGroupSuite() : file_(groupSuite().databaseFile()) {
        for (const char* suffix : {"", "-wal"}) {
            if (std::filesystem::exists(file_.string() + suffix)) {
                std::filesystem::rename(file_.string() + suffix, asideFile().string() + suffix);
            }
        }
        std::filesystem::remove(file_.string() + "-shm");
        std::filesystem::create_symlink(folder_.path() / "missing", file_);
    }
    // Only the link is removed here. The moved file is not put back, so the suite starts a fresh
    // file on its next write.
    ~UnwritableGroupSuite() { std::filesystem::remove(file_); }
    UnwritableGroupSuite(const UnwritableGroupSuite&) = delete;
    UnwritableGroupSuite& operator=(const UnwritableGroupSuite&) = delete;

    /// The suite as it was stored when its file was moved aside.
    std::shared_ptr<foundation::UserDefaults> aside() const { return foundation::UserDefaults::create(asideFile()); }

private:
    std::filesystem::path asideFile() const { return folder_.path() / "suite.sqlite"; }

    std::filesystem::path file_;
    testing_support::TemporaryDirectory folder_;
};

TEST_F(DataPersistorTest, NothingStored) {
    EXPECT_EQ(DataPersistor::loadLastLocation(), std::nullopt);
    const auto placeholder = DataPersistor::getLastWeatherData(std::nullopt);
    EXPECT_EQ(placeholder, WeatherData(Units::metric, "N/A", WeatherResponse{}));
    EXPECT_EQ(DataPersistor::loadLastCoordinates("Paris"), std::nullopt);
    EXPECT_TRUE(DataPersistor::getRecentPicks().empty());
    EXPECT_EQ(DataPersistor::appLaunchDate(), std::nullopt);

    (void)groupSuite().set("tempScale", 5);
    // A stored 5 switches the placeholder to imperial, where nothing stored gave metric.
    EXPECT_EQ(DataPersistor::getLastWeatherData("Paris").units(), Units::imperial);
}

TEST_F(DataPersistorTest, CityChosenMovesOnceFromTheStandardSuite) {
    (void)foundation::UserDefaults::standard()->set("cityChosen", "Berlin");
    // The older city in the standard suite takes precedence over this save. Afterwards Berlin is
    // the last location, stored in the group suite, and the standard key is gone.
    ASSERT_TRUE(DataPersistor::saveCity("Paris"));
    EXPECT_EQ(DataPersistor::loadLastLocation(), "Berlin");
    EXPECT_FALSE(foundation::UserDefaults::standard()->object("cityChosen"));
    EXPECT_EQ(groupSuite().string("cityChosen"), "Berlin");
    // A second read still gives Berlin, so the move happened once and the save of Paris did not
    // replace it.
    EXPECT_EQ(DataPersistor::loadLastLocation(), "Berlin");

    // Once the move is done, later saves and the removal behave normally.
    ASSERT_TRUE(DataPersistor::saveCity("Rome"));
    EXPECT_EQ(DataPersistor::loadLastLocation(), "Rome");
    ASSERT_TRUE(DataPersistor::removeSavedCity());
    EXPECT_EQ(DataPersistor::loadLastLocation(), std::nullopt);
}

TEST_F(DataPersistorTest, AWriteThatCannotBeStoredIsPrintedReturnedAndChangesNothing) {
    ASSERT_TRUE(DataPersistor::saveCity("Paris", {48.85, 2.35}));
    ASSERT_TRUE(DataPersistor::setRecentPicks({"Rome"}));
    ASSERT_TRUE(DataPersistor::setPreferredUnits(1));
    ASSERT_TRUE(DataPersistor::setAppLaunchDate(foundation::Date(5)));
    ASSERT_TRUE(detail::saveWeatherHistory({entry("Oslo")}));

    // From here on every group write fails, and the values written just above are the ones that
    // must survive untouched.
    const UnwritableGroupSuite unwritable;
    const struct {
        const char* name;
        std::function<foundation::Result<void>()> write;
    } writes[] = {
        {"saveCity", [] { return DataPersistor::saveCity("Rome"); }},
        {"saveCity with coordinates", [] { return DataPersistor::saveCity("Rome", {41.9, 12.5}); }},
        {"setRecentPicks", [] { return DataPersistor::setRecentPicks({"Oslo"}); }},
        {"setPreferredUnits", [] { return DataPersistor::setPreferredUnits(0); }},
        {"setAppLaunchDate", [] { return DataPersistor::setAppLaunchDate(foundation::Date(9)); }},
        {"saveWeatherHistory", [] { return detail::saveWeatherHistory({entry("Rome")}); }},
        {"appendToWeatherHistory", [] { return detail::appendToWeatherHistory(entry("Rome")); }},
    };
    // Every write must return an error and print that error's own description. Each write gets its
    // own capture, so one write's output cannot satisfy another's check.
    for (const auto& test : writes) {
        const testing_support::ConsoleCapture console;
        const auto written = test.write();
        ASSERT_FALSE(written) << test.name;
        EXPECT_TRUE(console.contains(written.error()->localizedDescription())) << test.name << ": not printed";
    }
    {
        // No caller can act on a unit choice that is not stored: it holds for this run and is printed.
        const testing_support::ConsoleCapture console;
        WeatherData shown = entry("Oslo", 0, 0, Units::metric);
        shown.setUnits(Units::imperial);
        EXPECT_EQ(shown.units(), Units::imperial);
        // The unit change holds in memory; only the presence of some printed line is checked, not
        // its wording.
        EXPECT_FALSE(console.lines().empty());
    }

    // Reading the moved-aside file shows each key still holds the value written before the
    // failures.
    const auto stored = unwritable.aside();
    EXPECT_EQ(stored->string("cityChosen"), "Paris");
    EXPECT_TRUE(stored->dictionary("cityChosenCoordinates"));
    EXPECT_EQ(stored->stringArray("recentPicks"), std::vector<std::string>{"Rome"});
    EXPECT_EQ(stored->integer("tempScale"), 1);
    const auto launched = stored->data("appLaunched");
    ASSERT_TRUE(launched);
    // The launch date is stored as text data holding its seconds, here 5 stored as "5.0".
    EXPECT_EQ(std::string(launched->begin(), launched->end()), "5.0");
    const auto history = stored->data("previousWeatherData");
    ASSERT_TRUE(history);
    EXPECT_NE(std::string(history->begin(), history->end()).find("Oslo"), std::string::npos);
}

TEST_F(DataPersistorTest, AnOlderCityIsMovedOnlyOnceTheSharedSuiteHoldsIt) {
    const auto standard = foundation::UserDefaults::standard();
    ASSERT_TRUE(standard->set("cityChosen", "Berlin"));
    {
        const UnwritableGroupSuite unwritable;
        const testing_support::ConsoleCapture console;
        // On the unwritable suite the move fails. The city is still read from the standard suite,
        // is not deleted there, and the failure is printed.
        EXPECT_EQ(DataPersistor::loadLastLocation(), "Berlin");
        EXPECT_EQ(standard->string("cityChosen"), "Berlin") << "a failed move must not lose the city";
        EXPECT_FALSE(console.lines().empty());
    }
    // With writes working again, the next read completes the move and removes the standard copy.
    EXPECT_EQ(DataPersistor::loadLastLocation(), "Berlin");
    EXPECT_EQ(standard->string("cityChosen"), std::nullopt);
    EXPECT_EQ(groupSuite().string("cityChosen"), "Berlin");
}

TEST_F(DataPersistorTest, CoordinatesApplyOnlyToTheCityTheyWereSavedWith) {
    using Place = foundation::PropertyList::Dictionary;
    // Each case stores this dictionary or a copy with one field changed. Only the exact, valid
    // match yields coordinates.
    const Place paris{{"city", "Paris, France"}, {"latitude", 48.85}, {"longitude", 2.35}};
    // Copies paris with one key replaced or added.
    const auto with = [&](const char* key, foundation::PropertyList value) {
        Place changed = paris;
        changed.insert_or_assign(key, std::move(value));
        return changed;
    };
    Place withoutLongitude = paris;
    withoutLongitude.erase("longitude");
    const struct {
        const char* name;
        std::optional<std::string> city;
        std::optional<foundation::PropertyList> stored;
        std::optional<Coordinates> expected;
    } cases[] = {
        {"none stored", "Paris, France", std::nullopt, std::nullopt},
        {"matching", "Paris, France", paris, Coordinates{48.85, 2.35}},
        {"no saved city", std::nullopt, paris, std::nullopt},
        // An older program changed the city and knew nothing of the coordinates.
        {"stale", "Rome", paris, std::nullopt},
        {"stale by case", "paris, france", paris, std::nullopt},
        {"not a dictionary", "Paris, France", foundation::PropertyList("48.85,2.35"), std::nullopt},
        {"city missing", "Paris, France", Place{{"latitude", 48.85}, {"longitude", 2.35}}, std::nullopt},
        {"city not text", "Paris, France", with("city", 7), std::nullopt},
        {"longitude missing", "Paris, France", withoutLongitude, std::nullopt},
        {"latitude as text", "Paris, France", with("latitude", "48.85"), std::nullopt},
        {"latitude out of range", "Paris, France", with("latitude", 91.0), std::nullopt},
        {"longitude not finite", "Paris, France", with("longitude", std::nan("")), std::nullopt},
    };
    for (const auto& test : cases) {
        clear();
        if (test.city) {
            ASSERT_TRUE(groupSuite().set("cityChosen", *test.city));
        }
        if (test.stored) {
            ASSERT_TRUE(groupSuite().set("cityChosenCoordinates", *test.stored));
        }
        // Only the matching case returns coordinates. A city differing even only in case, a wrong
        // type, a missing key, a latitude above 90 or a NaN longitude all give none.
        EXPECT_EQ(DataPersistor::loadChosenCityCoordinates(), test.expected) << test.name;
        EXPECT_EQ(DataPersistor::loadLastLocation(), test.city) << test.name << ": the city text is untouched";
    }
}

TEST_F(DataPersistorTest, SavingACityKeepsItsPlainTextAndReplacesItsCoordinates) {
    ASSERT_TRUE(DataPersistor::saveCity("Paris, France", {48.85, 2.35}));
    EXPECT_EQ(groupSuite().string("cityChosen"), "Paris, France");
    EXPECT_EQ(DataPersistor::loadChosenCityCoordinates(), (Coordinates{48.85, 2.35}));

    // The same leading text with different coordinates: the newer save replaces them.
    ASSERT_TRUE(DataPersistor::saveCity("Paris, Texas", {33.66, -95.56}));
    EXPECT_EQ(DataPersistor::loadChosenCityCoordinates(), (Coordinates{33.66, -95.56}));

    // A city saved without coordinates has none, even with the same text as before.
    ASSERT_TRUE(DataPersistor::saveCity("Paris, Texas"));
    EXPECT_EQ(DataPersistor::loadChosenCityCoordinates(), std::nullopt);

    ASSERT_TRUE(DataPersistor::saveCity("Oslo", {59.91, 10.75}));
    ASSERT_TRUE(DataPersistor::removeSavedCity());
    // Removing the city removes its coordinates as well.
    EXPECT_EQ(groupSuite().object("cityChosenCoordinates"), std::nullopt);
    EXPECT_EQ(DataPersistor::loadLastLocation(), std::nullopt);
}

TEST_F(DataPersistorTest, LookupTakesTheNewestMatchingEntryAndOnlyItsCoordinates) {
    // Entries are listed oldest first. Each entry's latitude and longitude equal its position, so
    // a result identifies which entry it came from, and the last entry has an empty city.
    ASSERT_TRUE(detail::saveWeatherHistory(
        {entry("Paris", 1, 1), entry("London", 2, 2), entry("Paris", 3, 3), entry("", 4, 4)}));
    struct Case {
        std::optional<std::string> city;
        double latitude;
        std::optional<Coordinates> coordinates;
    };
    // "Paris, France" and "London, UK" match the entries named Paris and London, and of the two
    // Paris entries the newer one at 3 wins. Matching is case-sensitive, since "paris" finds
    // nothing.
    const Case cases[] = {
        {"Paris", 3, Coordinates{3, 3}},
        {"Paris, France", 3, Coordinates{3, 3}},
        {"London, UK", 2, Coordinates{2, 2}},
        // No match: the newest entry for the lookup, no coordinates (never another city's).
        {"Rome", 4, std::nullopt},
        {"paris", 4, std::nullopt},
        {"", 4, std::nullopt},
        {std::nullopt, 4, std::nullopt},
    };
    for (const auto& test : cases) {
        const auto label = test.city.value_or("(none)");
        // Without a match, getLastWeatherData falls back to the newest entry, latitude 4, while
        // loadLastCoordinates returns no coordinates.
        EXPECT_EQ(DataPersistor::getLastWeatherData(test.city).response().latitude, test.latitude) << label;
        if (test.city) {
            EXPECT_EQ(DataPersistor::loadLastCoordinates(*test.city), test.coordinates) << label;
        }
    }
}

TEST_F(DataPersistorTest, AnUndecodableEntryIsSkippedAndPrinted) {
    const auto good = foundation::JSONEncoder{}.encode(std::vector<WeatherData>{entry("Paris", 1), entry("Oslo", 2)});
    ASSERT_TRUE(good);
    std::string text = *good;
    // Inserts an entry that does not decode after the first entry's comma, making it index 1 of
    // three. That is why the printed path reads [1].units.
    text.insert(text.find(",{") + 1, R"({"units":2,"city":"Bad","response":{"latitude":0,"longitude":0}},)");
    storeHistoryText(text);

    const testing_support::ConsoleCapture console;
    EXPECT_EQ(cities(detail::loadWeatherHistory()), (std::vector<std::string>{"Paris", "Oslo"}));
    EXPECT_TRUE(console.contains("[1].units"));
    // Oslo, stored with latitude 2 and longitude 0, is still found after the skipped entry.
    EXPECT_EQ(DataPersistor::loadLastCoordinates("Oslo"), (Coordinates{2, 0}));

    storeHistoryText("not json");
    EXPECT_TRUE(detail::loadWeatherHistory().empty());
    // Text that is not JSON at all gives an empty history and a printed format error.
    EXPECT_TRUE(console.contains("isn't in the correct format"));
}

TEST_F(DataPersistorTest, AHistoryStoredBeforeZonesWereKeptLoadsAndIsWrittenBackUnchanged) {
    std::string text = testing_support::fixture("stratocore/history-before-zones.json");
    // Trailing newlines from the fixture file are dropped so the text can be compared with what
    // the encoder writes back.
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    storeHistoryText(text);
    const auto history = detail::loadWeatherHistory();
    ASSERT_EQ(history.size(), 1u);
    // An entry stored without a zone loads with none rather than failing.
    EXPECT_EQ(history[0].timeZoneIdentifier(), std::nullopt);
    EXPECT_EQ(history[0].city(), "Paris, France");
    EXPECT_EQ(history[0].response().daily->data.at(0).temperatureMax, 40.5);

    ASSERT_TRUE(detail::saveWeatherHistory(history));
    const auto stored = groupSuite().data("previousWeatherData");
    ASSERT_TRUE(stored);
    // Writing the history back must reproduce the stored text byte for byte, so loading and saving
    // add no zone field.
    EXPECT_EQ(std::string(stored->begin(), stored->end()), text);
}

// 205 entries are saved oldest first, so the first five are dropped, leaving City 5 to City 204.
// One more append then drops City 5 as well.
TEST_F(DataPersistorTest, HistoryKeepsTheNewest200) {
    std::vector<WeatherData> history;
    for (int index = 0; index < 205; ++index) {
        history.push_back(entry("City " + std::to_string(index)));
    }
    ASSERT_TRUE(detail::saveWeatherHistory(history));
    auto stored = detail::loadWeatherHistory();
    ASSERT_EQ(stored.size(), detail::maximumHistoryLength);
    EXPECT_EQ(stored.front().city(), "City 5");
    ASSERT_TRUE(detail::appendToWeatherHistory(entry("Newest")));
    stored = detail::loadWeatherHistory();
    ASSERT_EQ(stored.size(), 200u);
    EXPECT_EQ(stored.front().city(), "City 6");
    EXPECT_EQ(stored.back().city(), "Newest");
}

TEST_F(DataPersistorTest, AppendsFromTwoThreadsLoseNoEntry) {
    constexpr int perThread = 25;
    // Each thread gets its own copy of the prefix, and every append must succeed.
    auto appendMany = [](std::string prefix) {
        for (int index = 0; index < perThread; ++index) {
            EXPECT_TRUE(detail::appendToWeatherHistory(entry(prefix + std::to_string(index))));
        }
    };
    std::thread first(appendMany, "A");
    std::thread second(appendMany, "B");
    first.join();
    second.join();
    const auto names = cities(detail::loadWeatherHistory());
    // All 50 names, 25 from each thread, must be present, so no append overwrote another's.
    ASSERT_EQ(names.size(), 2u * perThread);
    for (int index = 0; index < perThread; ++index) {
        for (const char* prefix : {"A", "B"}) {
            EXPECT_NE(std::find(names.begin(), names.end(), prefix + std::to_string(index)), names.end());
        }
    }
}

TEST_F(DataPersistorTest, TwoProcessesAppendingAtOnceLoseNoEntry) {
    // The role is registered during static initialisation, and a true flag means the child
    // processes can run it.
    ASSERT_TRUE(appenderRole);
    constexpr int perProcess = 50;
    const testing_support::TemporaryDirectory folder;
    const auto go = folder.path() / "go";
    testing_support::ChildProcess first("append-history", {"A", std::to_string(perProcess), go.string()});
    testing_support::ChildProcess second("append-history", {"B", std::to_string(perProcess), go.string()});
    // Both children must report ready before the go file exists, so their appends start at the
    // same moment.
    ASSERT_EQ(first.nextReport(), "ready");
    ASSERT_EQ(second.nextReport(), "ready");
    // Creating the empty go file releases both children.
    std::ofstream{go};
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(second.wait(), 0);

    // Each program's entries in the order its appends completed, the two interleaved as they came.
    std::vector<std::string> fromFirst;
    std::vector<std::string> fromSecond;
    // The store is split by prefix. Each child's names must appear complete and in order, though
    // the two may interleave in any way.
    for (const auto& name : cities(detail::loadWeatherHistory())) {
        (name.starts_with("A") ? fromFirst : fromSecond).push_back(name);
    }
    std::vector<std::string> expectedFirst;
    std::vector<std::string> expectedSecond;
    for (int index = 0; index < perProcess; ++index) {
        expectedFirst.push_back("A" + std::to_string(index));
        expectedSecond.push_back("B" + std::to_string(index));
    }
    EXPECT_EQ(fromFirst, expectedFirst);
    EXPECT_EQ(fromSecond, expectedSecond);
}

TEST_F(DataPersistorTest, AProgramKilledWhileAppendingLeavesEveryCompletedEntryReadable) {
    ASSERT_TRUE(appenderRole);
    // Killed after a few completed appends and a little more, so that the kill lands at a different
    // moment of an append each time: encoding, writing, syncing or between two.
    const struct {
        int completed;
        int extraMicroseconds;
    } moments[] = {{1, 0}, {4, 150}, {9, 400}, {15, 900}, {22, 1700}};
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.completed);
        clear();
        const auto prefix = "K" + std::to_string(moment.completed) + "-";
        std::vector<std::string> reported;
        {
            // A count of 1000, far above any number waited for, keeps the child appending when the
            // kill lands.
            testing_support::ChildProcess child("append-history", {prefix, "1000"});
            while (static_cast<int>(reported.size()) < moment.completed) {
                const auto line = child.nextReport();
                ASSERT_TRUE(line);
                reported.push_back(prefix + *line);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(moment.extraMicroseconds));
            child.kill();
            // wait reports the kill as 128 plus SIGKILL.
            EXPECT_EQ(child.wait(), 128 + SIGKILL);
            // Reports sent before the kill but not yet read are collected too, since those appends
            // had also returned.
            while (const auto line = child.nextReport()) {
                reported.push_back(prefix + *line);
            }
        }
        const testing_support::ConsoleCapture console;
        const auto stored = cities(detail::loadWeatherHistory());
        EXPECT_TRUE(console.lines().empty()) << "the store and every entry read cleanly";
        // Every append that returned is kept, in order; the one in flight is kept whole or not at all.
        ASSERT_GE(stored.size(), reported.size());
        ASSERT_LE(stored.size(), reported.size() + 1);
        EXPECT_EQ(std::vector<std::string>(stored.begin(), stored.begin() + static_cast<long>(reported.size())), reported);
        if (stored.size() > reported.size()) {
            // An extra entry, if any, must be the next index, the append that was in flight,
            // stored whole.
            EXPECT_EQ(stored.back(), prefix + std::to_string(reported.size()));
        }
    }
}

TEST_F(DataPersistorTest, ADamagedHistoryKeepsItsReadableEntriesAndIsKeptAsideBeforeTheNextAppend) {
    const auto whole = foundation::JSONEncoder{}.encode(std::vector<WeatherData>{entry("Paris", 1), entry("Oslo", 2), entry("Rome", 3)});
    ASSERT_TRUE(whole);
    const auto asData = [](const std::string& text) { return foundation::PropertyList(foundation::Data(text.begin(), text.end())); };
    std::string withBadEntry = *whole;
    withBadEntry.insert(withBadEntry.find(",{") + 1, R"({"units":2,"city":"Bad","response":{"latitude":0,"longitude":0}},)");
    // A history cut inside its third entry keeps the first two. Trailing bytes after a complete
    // list, an entry that does not decode, or the list stored as text lose no readable entry.
    // Values that are not a list or not data yield nothing.
    const struct {
        const char* name;
        foundation::PropertyList stored;
        std::vector<std::string> readable;
    } cases[] = {
        {"cut short in the third entry", asData(whole->substr(0, whole->rfind("Rome"))), {"Paris", "Oslo"}},
        {"garbage after a whole list", asData(*whole + "\x01garbage"), {"Paris", "Oslo", "Rome"}},
        {"an entry that does not decode", asData(withBadEntry), {"Paris", "Oslo", "Rome"}},
        {"stored as text", foundation::PropertyList(*whole), {"Paris", "Oslo", "Rome"}},
        {"garbage", asData("\x7f\x01 not json at all"), {}},
        {"an object, not a list", asData(R"({"city":"Paris"})"), {}},
        {"a number, not data", foundation::PropertyList(42), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        // The damaged value is planted directly under the history key.
        ASSERT_TRUE(groupSuite().set("previousWeatherData", c.stored));
        EXPECT_EQ(cities(detail::loadWeatherHistory()), c.readable);

        const testing_support::ConsoleCapture console;
        // The first append finds the damaged value, moves it to a new key and writes the readable
        // entries followed by the new one.
        ASSERT_TRUE(detail::appendToWeatherHistory(entry("Newest")));
        ASSERT_TRUE(detail::appendToWeatherHistory(entry("Newer still")));
        auto expected = c.readable;
        expected.insert(expected.end(), {"Newest", "Newer still"});
        EXPECT_EQ(cities(detail::loadWeatherHistory()), expected);

        // One line, naming where the damaged value went; the second append found a whole history.
        const auto lines = console.lines();
        ASSERT_EQ(lines.size(), 1u);
        // The printed line quotes the new key, which starts with previousWeatherData.corrupt-. The
        // key is cut out from after that opening quote up to the next quote.
        const auto open = lines[0].find("\"previousWeatherData.corrupt-");
        ASSERT_NE(open, std::string::npos) << lines[0];
        const auto aside = lines[0].substr(open + 1, lines[0].find('"', open + 1) - open - 1);
        EXPECT_EQ(groupSuite().object(aside), c.stored) << "kept as it was";
        // The moved-aside value is removed so the next case starts without it.
        ASSERT_TRUE(groupSuite().removeObject(aside));
    }
}

TEST_F(DataPersistorTest, RecentPicksUnitsAndActivation) {
    ASSERT_TRUE(DataPersistor::setRecentPicks({"Paris", "Rome"}));
    EXPECT_EQ(DataPersistor::getRecentPicks(), (std::vector<std::string>{"Paris", "Rome"}));
    (void)groupSuite().set("recentPicks", foundation::PropertyList::Array{"Paris", 3});
    // A list containing a non-text item is rejected as a whole rather than filtered.
    EXPECT_TRUE(DataPersistor::getRecentPicks().empty());

    ASSERT_TRUE(DataPersistor::setPreferredUnits(5));
    EXPECT_EQ(DataPersistor::preferredUnits(), 5);
    // The stored 5 is read back unchanged as the preference, while the units it implies read as
    // imperial.
    EXPECT_EQ(DataPersistor::storedUnits(), Units::imperial);

    ASSERT_TRUE(DataPersistor::setAppLaunchDate(foundation::Date(12.5)));
    EXPECT_EQ(DataPersistor::appLaunchDate(), foundation::Date(12.5));
    const auto stored = groupSuite().data("appLaunched");
    // The date is kept as its seconds in text, so 12.5 is stored as "12.5".
    EXPECT_EQ(std::string(stored->begin(), stored->end()), "12.5");

    const testing_support::ConsoleCapture console;
    // Clearing the launch date succeeds, leaves no date, and prints exactly one line.
    ASSERT_TRUE(DataPersistor::setAppLaunchDate(std::nullopt));
    EXPECT_EQ(DataPersistor::appLaunchDate(), std::nullopt);
    EXPECT_EQ(console.lines().size(), 1u);
}

} // namespace
