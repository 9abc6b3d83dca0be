#pragma once

#include "declarative/Declarative.h"
#include "stratocore/DailyDatum.h"

namespace vayuna {

/// One hour of the hour-by-hour list: the sunrise or sunset line when the sun turns in it, then the
/// icon, the hour, the precipitation chance and wind, and the temperature. Times are formatted by the
/// shared hour and time formatters, in the zone the main page last gave them.
struct DailyForecastCell {
    stratocore::DailyDatum data;

    declarative::AnyView body() const;

private:
    declarative::AnyView sunEventLine(const stratocore::DailyDatum::SunStatus& event) const;
    declarative::AnyView hourRow() const;
};

} // namespace vayuna
