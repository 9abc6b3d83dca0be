#pragma once

#include <string>

namespace weather {

/// The eight named phases of the Moon. Waxing and waning give the direction, crescent and gibbous the shape.
enum class MoonPhase {
    newMoon,
    waxingCrescent,
    firstQuarter,
    waxingGibbous,
    full,
    waningGibbous,
    lastQuarter,
    waningCrescent
};

/// The text the screens show, in title case: "New Moon", "Waxing Gibbous", "Full Moon", "Last Quarter".
std::string description(MoonPhase phase);

/// The system-symbol name of the phase's glyph: "moonphase.new.moon", "moonphase.waxing.gibbous", ...
std::string symbolName(MoonPhase phase);

} // namespace weather
