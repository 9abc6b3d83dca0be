/*
 * Checks weather::minuteSummary against hand-written minute series. The minutes helper turns a
 * pattern string into one MinuteWeather per character, dated one minute apart from time zero, and
 * the table test compares each produced sentence with the expected one. The cases show that only
 * the first switch between wet and dry is described, whether rain starts or stops. A series
 * without such a switch names the kind present at its first minute. A switch from snow to rain
 * does not count as a change.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/weather/MinuteSummary.h"

using weather::MinuteWeather;
using weather::Precipitation;

namespace {

// One letter a minute: '.' dry, 'r' rain, 's' snow, 'm' wintry mix.
std::vector<MinuteWeather> minutes(const std::string& pattern) {
    std::vector<MinuteWeather> result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        MinuteWeather minute;
        // Minute i lies 60·i seconds after time zero, so a pattern index equals its offset in
        // minutes; for example, fifteen dots put the start at "in 15 min".
        minute.date = foundation::Date(60.0 * static_cast<double>(i));
        // Any character other than 'r', 's' or 'm', not only '.', yields a dry minute.
        minute.precipitation = pattern[i] == 'r'   ? Precipitation::rain
                               : pattern[i] == 's' ? Precipitation::snow
                               : pattern[i] == 'm' ? Precipitation::mixed
                                                   : Precipitation::none;
        result.push_back(minute);
    }
    return result;
}

std::string repeated(char c, int count) {
    return std::string(static_cast<std::size_t>(count), c);
}

} // namespace

TEST(MinuteSummary, DescribesTheFirstChangeInTheHour) {
    // An empty series reads like a dry hour. In rain-dry-rain only the stop after 15 minutes is
    // reported, and the later restart is not mentioned.
    const std::pair<std::string, const char*> cases[] = {
        {repeated('.', 60), "No precipitation for the next hour."},
        {"", "No precipitation for the next hour."},
        {repeated('r', 60), "Rain for the next hour."},
        {repeated('s', 30) + repeated('r', 30), "Snow for the next hour."},
        {repeated('.', 15) + repeated('r', 45), "Rain starting in 15 min."},
        {repeated('.', 1) + repeated('s', 59), "Snow starting in 1 min."},
        {repeated('.', 45) + repeated('m', 15), "Wintry mix starting in 45 min."},
        {repeated('r', 30) + repeated('.', 30), "Rain stopping in 30 min."},
        {repeated('r', 15) + repeated('.', 15) + repeated('r', 30), "Rain stopping in 15 min."},
        {repeated('.', 15) + repeated('r', 15) + repeated('.', 30), "Rain starting in 15 min."},
    };
    for (const auto& [pattern, summary] : cases) {
        // Streaming the pattern makes a failure name the case that broke.
        EXPECT_EQ(weather::minuteSummary(minutes(pattern)), summary) << pattern;
    }
}
