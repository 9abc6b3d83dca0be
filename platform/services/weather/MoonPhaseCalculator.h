#pragma once

#include "foundation/Date.h"
#include "services/weather/MoonPhase.h"

namespace weather {

/// The Moon's phases, computed with the method of Meeus, "Astronomical Algorithms", chapter 49 ("Phases
/// of the Moon"): mean phase plus the periodic and planetary corrections, accurate to about a minute.
namespace moon {

/// The instant of the principal phase with lunation number `k`: a whole number for a new moon, plus 0.25
/// for the first quarter, 0.5 for the full moon, 0.75 for the last quarter (k = 0 is the new moon of
/// 2000-01-06). Universal time, taking ΔT as 69 s.
foundation::Date principalPhase(double k);

/// The phase to show for the local day [dayStart, dayEnd): new moon, first quarter, full moon or last
/// quarter when that instant falls inside the day, otherwise the crescent or gibbous between the
/// principal phases before and after it.
MoonPhase phaseForDay(foundation::Date dayStart, foundation::Date dayEnd);

/// The phase to show for a day whose phase fraction at local noon is `fraction` (0 new, 0.25 first
/// quarter, 0.5 full, 0.75 last quarter, as Open-Meteo sends it). A principal phase is named when the
/// fraction is within half a day's motion of it, which approximates the event-day rule above.
MoonPhase phaseForFraction(double fraction);

} // namespace moon
} // namespace weather
