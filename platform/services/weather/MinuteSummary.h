#pragma once

#include <string>
#include <vector>

#include "services/weather/MinuteWeather.h"

namespace weather {

/// One sentence on what the minutes bring, from their precipitation kinds only:
/// - nothing falls in any minute: "No precipitation for the next hour.";
/// - something falls in every minute: "Rain for the next hour.";
/// - dry first: "Rain starting in 15 min.", the kind and start of the first wet minute;
/// - wet first: "Rain stopping in 30 min.", the first kind and the start of the first dry minute.
/// Minutes are counted from the first element's date, rounded to whole minutes.
std::string minuteSummary(const std::vector<MinuteWeather>& minutes);

} // namespace weather
