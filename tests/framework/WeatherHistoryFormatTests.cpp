#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SampleForecast.h"
#include "StratocoreTestSupport.h"
#include "WeatherHistory.h"
#include "foundation/JSONEncoder.h"
#include "support/LoopbackServer.h"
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

// Entries with every kind of value the stored history holds: text with escapes and non-ASCII, numbers at
// the edges of a double, fields missing, forecasts without parts.
std::vector<WeatherData> entriesOfEveryKind() {
    auto full = detail::loadSampleResponse();
    full.timezone = "Europe/Zurich";
    auto& now = *full.currently;
    now.temperature = -0.0;
    now.humidity = 5e-324;
    now.windSpeed = 1.7976931348623157e308;
    now.apparentTemperature = 0.1 + 0.2;
    now.windBearing = 2.2250738585072014e-308;
    now.icon = "cloud.sun.rain \u00e9\u00e8 \u6771\u4eac \U0001F600";
    now.time = foundation::Date(-978307200.5);

    auto partial = detail::loadSampleResponse();
    partial.minutely.reset();
    partial.currently->icon.reset();
    partial.currently->temperature.reset();
    for (auto& day : partial.daily->data) {
        day.precipType.reset();
        day.moonPhase = "0.25";
    }
    partial.hourly->data.resize(3);

    stratocore::WeatherResponse bare;
    bare.latitude = -33.865;
    bare.longitude = 151.209;
    return {WeatherData(Units::metric, "Z\u00fcrich \"Nord\"\t\\/ \u6771\u4eac \U0001F600\u0001", full),
            WeatherData(Units::imperial, "", bare), WeatherData(Units::metric, "Los Angeles, CA", partial)};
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

// The fixture is what the history wrote for `entriesOfEveryKind()` before decoding moved to simdjson: it
// loads value for value, and writing the entries back gives the same bytes, so numbers kept every bit
// (a sign of zero, a subnormal) and text every character; older readers read it as before.
TEST_F(WeatherHistoryFormatTest, AHistoryWrittenBeforeLoadsValueForValueAndWritesBackTheSameBytes) {
    const auto written = testing_support::fixture("stratocore/history-of-every-kind-of-value.json");
    storeText(written);
    const auto loaded = detail::loadWeatherHistory();
    ASSERT_EQ(loaded, entriesOfEveryKind());
    EXPECT_TRUE(std::signbit(*loaded[0].response().currently->temperature));
    EXPECT_EQ(loaded[0].city(), "Z\u00fcrich \"Nord\"\t\\/ \u6771\u4eac \U0001F600\u0001");

    clear();
    ASSERT_TRUE(detail::saveWeatherHistory(loaded));
    EXPECT_EQ(storedText(), written);
}
