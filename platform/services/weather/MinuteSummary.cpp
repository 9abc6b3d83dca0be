/*
 * Builds one precipitation sentence from a run of minutes. It finds the first wet minute and, when
 * the run starts wet, the first dry one, then counts minutes from the first element's date.
 */
#include "services/weather/MinuteSummary.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace weather {
namespace {

bool isWet(const MinuteWeather& minute) {
    return minute.precipitation != Precipitation::none;
}

std::string capitalised(std::string text) {
    if (!text.empty()) {
        text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
    }
    return text;
}

// Rounds to the nearest whole minute, with halves going away from zero: a gap of 90 s gives 2.
long minutesBetween(const MinuteWeather& from, const MinuteWeather& to) {
    return std::lround(to.date.timeIntervalSince(from.date) / 60.0);
}

} // namespace

std::string minuteSummary(const std::vector<MinuteWeather>& minutes) {
    const auto firstWet = std::find_if(minutes.begin(), minutes.end(), isWet);
    if (firstWet == minutes.end()) {
        return "No precipitation for the next hour.";
    }
    const std::string kind = capitalised(description(firstWet->precipitation));
    if (firstWet != minutes.begin()) {
        return kind + " starting in " + std::to_string(minutesBetween(minutes.front(), *firstWet)) + " min.";
    }
    // Reached only when the first minute is wet, and the kind named stays that of the first
    // minute.
    const auto firstDry = std::find_if_not(minutes.begin(), minutes.end(), isWet);
    if (firstDry == minutes.end()) {
        return kind + " for the next hour.";
    }
    return kind + " stopping in " + std::to_string(minutesBetween(minutes.front(), *firstDry)) + " min.";
}

} // namespace weather
