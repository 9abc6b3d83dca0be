/*
 * Maps each moon phase to its display text and to its symbol name. Both switches list every
 * enumerator and return from inside, except for new moon.
 */
#include "services/weather/MoonPhase.h"

namespace weather {

std::string description(MoonPhase phase) {
    switch (phase) {
    case MoonPhase::waxingCrescent:
        return "Waxing Crescent";
    case MoonPhase::firstQuarter:
        return "First Quarter";
    case MoonPhase::waxingGibbous:
        return "Waxing Gibbous";
    case MoonPhase::full:
        return "Full Moon";
    case MoonPhase::waningGibbous:
        return "Waning Gibbous";
    case MoonPhase::lastQuarter:
        return "Last Quarter";
    case MoonPhase::waningCrescent:
        return "Waning Crescent";
    // New moon breaks out so that it shares the final return with any value outside the
    // enumerators.
    case MoonPhase::newMoon:
        break;
    }
    return "New Moon";
}

std::string symbolName(MoonPhase phase) {
    switch (phase) {
    case MoonPhase::waxingCrescent:
        return "moonphase.waxing.crescent";
    case MoonPhase::firstQuarter:
        return "moonphase.first.quarter";
    case MoonPhase::waxingGibbous:
        return "moonphase.waxing.gibbous";
    case MoonPhase::full:
        return "moonphase.full.moon";
    case MoonPhase::waningGibbous:
        return "moonphase.waning.gibbous";
    case MoonPhase::lastQuarter:
        return "moonphase.last.quarter";
    case MoonPhase::waningCrescent:
        return "moonphase.waning.crescent";
    // As above, new moon and any unlisted value get the new-moon symbol.
    case MoonPhase::newMoon:
        break;
    }
    return "moonphase.new.moon";
}

} // namespace weather
