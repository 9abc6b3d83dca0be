#pragma once

#include <string_view>

#include "declarative/Declarative.h"
#include "stratocore/WeeklyDatum.h"

namespace vayuna {

/// The standard defaults' key that records the first tap on a weekly row. Absent counts as false;
/// once true it stays true. While it is false the first row opens itself and the detail panel shows
/// its hint.
inline constexpr std::string_view weeklyTapToHideLabelKey = "WeeklyForecastTapToHideLabel";

/// The detail panel of a weekly row: moon phase, sunrise and sunset (each only when present), wind,
/// precipitation type and amount (only with a type), and "(Tap to close)" while the first-tap key is
/// false (read at each evaluation).
struct WeeklySection {
    stratocore::WeeklyDatum data;

    declarative::AnyView body() const;
};

} // namespace vayuna
