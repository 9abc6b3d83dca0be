#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SampleForecast.h"
#include "StratocoreTestSupport.h"
#include "WeatherHistory.h"
#include "foundation/JSONEncoder.h"
#include "support/TestEnvironment.h"

namespace {

using namespace stratocore_test;
namespace detail = stratocore::detail;

using WeatherHistoryFormatTest = StorageTest;

// Whole forecasts, each a little different, so that every kind of value is in the stored text.
WeatherData forecast(int index) {
    auto response = detail::loadSampleResponse();
    response.latitude += index * 0.001;
    if (response.currently && response.currently->temperature) {
        *response.currently->temperature += index * 0.1;
    }
    return WeatherData(index % 2 ? Units::metric : Units::imperial, "City " + std::to_string(index), response);
}

std::vector<WeatherData> forecasts(int first, int count) {
    std::vector<WeatherData> entries;
    for (int index = first; index < first + count; ++index) {
        entries.push_back(forecast(index));
    }
    return entries;
}

// The stored history as the plain encoder writes the whole list: the bytes history writes have always had.
std::string encodedAsAList(const std::vector<WeatherData>& entries) {
    return *foundation::JSONEncoder{}.encode(entries);
}

std::string storedText() {
    const auto data = groupSuite().data("previousWeatherData");
    return data ? std::string(data->begin(), data->end()) : std::string();
}

void storeText(const std::string& text) {
    ASSERT_TRUE(groupSuite().set("previousWeatherData", foundation::Data(text.begin(), text.end())));
}

} // namespace

// A history stored as the whole list's encoding loads entry for entry, and every append after it (the
// first one from what was read, the later ones spliced) stores the same bytes the whole list encodes to,
// dropping the oldest beyond the bound.
TEST_F(WeatherHistoryFormatTest, AStoredHistoryLoadsAndAppendsKeepItsFormatExactly) {
    for (const int initial : {0, 1, 199, 200}) {
        SCOPED_TRACE(testing::Message() << initial << " stored");
        clear();
        auto expected = forecasts(0, initial);
        storeText(encodedAsAList(expected));
        EXPECT_EQ(detail::loadWeatherHistory(), expected);
        for (int added = 0; added < 3; ++added) {
            const auto entry = forecast(1000 + added);
            ASSERT_TRUE(detail::appendToWeatherHistory(entry));
            expected.push_back(entry);
            if (expected.size() > detail::maximumHistoryLength) {
                expected.erase(expected.begin());
            }
            ASSERT_EQ(storedText(), encodedAsAList(expected)) << "after " << added + 1 << " appended";
            EXPECT_EQ(detail::loadWeatherHistory(), expected);
        }
        ASSERT_TRUE(detail::saveWeatherHistory(forecasts(500, 2)));
        EXPECT_EQ(storedText(), encodedAsAList(forecasts(500, 2)));
    }
}

// What another program stores is read as stored, never taken for what this process last read or wrote;
// a text that is not the encoder's own (spaces, keys it does not know) is read and, on append, written
// back as the encoder writes it, as it always was.
TEST_F(WeatherHistoryFormatTest, AHistoryStoredByAnotherWriterIsReadAfresh) {
    const auto mine = forecasts(0, 3);
    ASSERT_TRUE(detail::saveWeatherHistory(mine));
    ASSERT_EQ(detail::loadWeatherHistory(), mine);

    const auto theirs = forecasts(10, 2);
    storeText(encodedAsAList(theirs));
    EXPECT_EQ(detail::loadWeatherHistory(), theirs);

    std::string spaced = encodedAsAList(theirs);
    spaced.insert(1, " {\"unknown\":1,");
    spaced.erase(spaced.find('{', 3), 1);
    spaced.insert(spaced.size() - 1, " \n");
    storeText(spaced);
    EXPECT_EQ(detail::loadWeatherHistory(), theirs);
    ASSERT_TRUE(detail::appendToWeatherHistory(forecast(20)));
    auto expected = theirs;
    expected.push_back(forecast(20));
    EXPECT_EQ(storedText(), encodedAsAList(expected));

    // Damage stored after this process wrote is found and kept aside as always.
    storeText(encodedAsAList(expected).substr(0, 40));
    const testing_support::ConsoleCapture console;
    EXPECT_TRUE(detail::loadWeatherHistory().empty());
    ASSERT_TRUE(detail::appendToWeatherHistory(forecast(30)));
    EXPECT_TRUE(console.contains("The stored weather history was damaged; it is kept as \"previousWeatherData.corrupt-"));
    EXPECT_EQ(storedText(), encodedAsAList({forecast(30)}));
}
