#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "StratocoreTestSupport.h"
#include "WeatherHistory.h"
#include "foundation/JSONEncoder.h"
#include "stratocore/DataPersistor.h"
#include "support/TestEnvironment.h"

namespace {

using namespace stratocore_test;
using stratocore::DataPersistor;
using Coordinates = stratocore::DataPersistor::Coordinates;
namespace detail = stratocore::detail;

using DataPersistorTest = StorageTest;

std::vector<std::string> cities(const std::vector<WeatherData>& history) {
    std::vector<std::string> names;
    for (const auto& item : history) {
        names.push_back(item.city());
    }
    return names;
}

void storeHistoryText(const std::string& text) {
    (void)groupSuite().set("previousWeatherData", foundation::Data(text.begin(), text.end()));
}

TEST_F(DataPersistorTest, NothingStored) {
    EXPECT_EQ(DataPersistor::loadLastLocation(), std::nullopt);
    const auto placeholder = DataPersistor::getLastWeatherData(std::nullopt);
    EXPECT_EQ(placeholder, WeatherData(Units::metric, "N/A", WeatherResponse{}));
    EXPECT_EQ(DataPersistor::loadLastCoordinates("Paris"), std::nullopt);
    EXPECT_TRUE(DataPersistor::getRecentPicks().empty());
    EXPECT_EQ(DataPersistor::appLaunchDate(), std::nullopt);

    (void)groupSuite().set("tempScale", 5);
    EXPECT_EQ(DataPersistor::getLastWeatherData("Paris").units(), Units::imperial);
}

TEST_F(DataPersistorTest, CityChosenMovesOnceFromTheStandardSuite) {
    (void)foundation::UserDefaults::standard()->set("cityChosen", "Berlin");
    DataPersistor::saveCity("Paris");
    EXPECT_EQ(DataPersistor::loadLastLocation(), "Berlin");
    EXPECT_FALSE(foundation::UserDefaults::standard()->object("cityChosen"));
    EXPECT_EQ(groupSuite().string("cityChosen"), "Berlin");
    EXPECT_EQ(DataPersistor::loadLastLocation(), "Berlin");

    DataPersistor::saveCity("Rome");
    EXPECT_EQ(DataPersistor::loadLastLocation(), "Rome");
    DataPersistor::removeSavedCity();
    EXPECT_EQ(DataPersistor::loadLastLocation(), std::nullopt);
}

TEST_F(DataPersistorTest, LookupTakesTheNewestMatchingEntryAndOnlyItsCoordinates) {
    detail::saveWeatherHistory({entry("Paris", 1, 1), entry("London", 2, 2), entry("Paris", 3, 3), entry("", 4, 4)});
    struct Case {
        std::optional<std::string> city;
        double latitude;
        std::optional<Coordinates> coordinates;
    };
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
    text.insert(text.find(",{") + 1, R"({"units":2,"city":"Bad","response":{"latitude":0,"longitude":0}},)");
    storeHistoryText(text);

    const testing_support::ConsoleCapture console;
    EXPECT_EQ(cities(detail::loadWeatherHistory()), (std::vector<std::string>{"Paris", "Oslo"}));
    EXPECT_TRUE(console.contains("[1].units"));
    EXPECT_EQ(DataPersistor::loadLastCoordinates("Oslo"), (Coordinates{2, 0}));

    storeHistoryText("not json");
    EXPECT_TRUE(detail::loadWeatherHistory().empty());
    EXPECT_TRUE(console.contains("isn't in the correct format"));
}

TEST_F(DataPersistorTest, HistoryKeepsTheNewest200) {
    std::vector<WeatherData> history;
    for (int index = 0; index < 205; ++index) {
        history.push_back(entry("City " + std::to_string(index)));
    }
    detail::saveWeatherHistory(history);
    auto stored = detail::loadWeatherHistory();
    ASSERT_EQ(stored.size(), detail::maximumHistoryLength);
    EXPECT_EQ(stored.front().city(), "City 5");
    detail::appendToWeatherHistory(entry("Newest"));
    stored = detail::loadWeatherHistory();
    ASSERT_EQ(stored.size(), 200u);
    EXPECT_EQ(stored.front().city(), "City 6");
    EXPECT_EQ(stored.back().city(), "Newest");
}

TEST_F(DataPersistorTest, AppendsFromTwoThreadsLoseNoEntry) {
    constexpr int perThread = 25;
    auto appendMany = [](std::string prefix) {
        for (int index = 0; index < perThread; ++index) {
            detail::appendToWeatherHistory(entry(prefix + std::to_string(index)));
        }
    };
    std::thread first(appendMany, "A");
    std::thread second(appendMany, "B");
    first.join();
    second.join();
    const auto names = cities(detail::loadWeatherHistory());
    ASSERT_EQ(names.size(), 2u * perThread);
    for (int index = 0; index < perThread; ++index) {
        for (const char* prefix : {"A", "B"}) {
            EXPECT_NE(std::find(names.begin(), names.end(), prefix + std::to_string(index)), names.end());
        }
    }
}

TEST_F(DataPersistorTest, RecentPicksUnitsAndActivation) {
    DataPersistor::setRecentPicks({"Paris", "Rome"});
    EXPECT_EQ(DataPersistor::getRecentPicks(), (std::vector<std::string>{"Paris", "Rome"}));
    (void)groupSuite().set("recentPicks", foundation::PropertyList::Array{"Paris", 3});
    EXPECT_TRUE(DataPersistor::getRecentPicks().empty());

    DataPersistor::setPreferredUnits(5);
    EXPECT_EQ(DataPersistor::preferredUnits(), 5);
    EXPECT_EQ(DataPersistor::storedUnits(), Units::imperial);

    DataPersistor::setAppLaunchDate(foundation::Date(12.5));
    EXPECT_EQ(DataPersistor::appLaunchDate(), foundation::Date(12.5));
    const auto stored = groupSuite().data("appLaunched");
    EXPECT_EQ(std::string(stored->begin(), stored->end()), "12.5");

    const testing_support::ConsoleCapture console;
    DataPersistor::setAppLaunchDate(std::nullopt);
    EXPECT_EQ(DataPersistor::appLaunchDate(), std::nullopt);
    EXPECT_EQ(console.lines().size(), 1u);
}

} // namespace
