/*
 * Tests the moon-phase code in weather::moon at three levels. principalPhase(k) gives the instant
 * of a new moon, quarter or full moon for a lunation number k. phaseForDay names the phase for a
 * day span. phaseForFraction maps a 0–1 lunation fraction, as a weather service sends it, to a
 * phase name. The helpers build each day span from a calendar date and a whole-hour UTC offset, so
 * the same instant can belong to different local days depending on the zone.
 */
#include <cmath>
#include <ctime>

#include <gtest/gtest.h>

#include "services/weather/MoonPhaseCalculator.h"

using foundation::Date;
using weather::MoonPhase;

namespace {

Date utc(double unixSeconds) {
    return Date::fromTimeIntervalSince1970(unixSeconds);
}

// Start of a day in a zone `offsetHours` ahead of UTC, as Open-Meteo writes daily times.
Date localMidnight(int year, int month, int day, int offsetHours) {
    // timegm reads the zero-initialised fields as midnight UTC, so the host's zone never enters.
    // Subtracting the offset then moves to the zone's own midnight: with offset 1 the day starts
    // at 23:00 UTC on the day before.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    return utc(static_cast<double>(timegm(&tm)) - offsetHours * 3600.0);
}

MoonPhase phaseOn(int year, int month, int day, int offsetHours = 0) {
    const Date start = localMidnight(year, month, day, offsetHours);
    // Each span is exactly 86400 seconds at a fixed offset.
    return weather::moon::phaseForDay(start, start.addingTimeInterval(86400));
}

} // namespace

TEST(MoonPhase, PrincipalPhaseInstantsMatchPublishedTimes) {
    struct Case {
        // k counts lunations, and its fractional part picks the phase, as the labels show: .0 new,
        // .25 first quarter, .5 full, .75 last quarter. Negative k reaches earlier lunations.
        double k;
        double unixSeconds; // published instant, UTC
        const char* what;
    };
    const Case cases[] = {
        // Meeus example 49.a: 1977-02-18 03:37:42 TD, i.e. 03:36:54 UT with that year's ΔT of 48 s.
        {-283, 225085014, "new moon 1977-02-18"},
        {297, 1704974220, "new moon 2024-01-11 11:57"},
        {297.25, 1705549920, "first quarter 2024-01-18 03:52"},
        {297.5, 1706205240, "full moon 2024-01-25 17:54"},
        {296.75, 1704339000, "last quarter 2024-01-04 03:30"},
        {317.5, 1757268540, "full moon 2025-09-07 18:09 (eclipse)"},
    };
    for (const auto& c : cases) {
        // timeIntervalSince gives the computed instant minus the published one in seconds, so the
        // sign shows early or late. The bound allows three minutes either way.
        const double error = weather::moon::principalPhase(c.k).timeIntervalSince(utc(c.unixSeconds));
        EXPECT_LT(std::fabs(error), 180) << c.what << ": off by " << error << " s";
    }
}

TEST(MoonPhase, NamesTheLocalDayThatHoldsEachPhase) {
    struct Case {
        int year, month, day, offsetHours;
        MoonPhase phase;
    };
    // Only the day that holds a principal instant takes the principal name, and its neighbours get
    // the intermediate names. The last-quarter instant falls late in its UTC day, so at offset 1
    // it moves into the next local day and the earlier date becomes waningGibbous. The same shift
    // moves the full moon a day later at offset 11 but keeps it on its UTC date at offset -8.
    const Case cases[] = {
        {2024, 1, 11, 0, MoonPhase::newMoon},
        {2024, 1, 10, 0, MoonPhase::waningCrescent},
        {2024, 1, 12, 0, MoonPhase::waxingCrescent},
        {2024, 1, 18, 0, MoonPhase::firstQuarter},
        {2024, 1, 21, 0, MoonPhase::waxingGibbous},
        {2024, 1, 25, 0, MoonPhase::full},
        {2024, 1, 24, 0, MoonPhase::waxingGibbous},
        {2024, 1, 26, 0, MoonPhase::waningGibbous},
        {2024, 2, 2, 0, MoonPhase::lastQuarter},   // 23:18 UTC
        {2024, 2, 2, 1, MoonPhase::waningGibbous}, // in Berlin that is already 3 February
        {2024, 2, 3, 1, MoonPhase::lastQuarter},
        {2024, 1, 26, 11, MoonPhase::full}, // Sydney: 04:54 on the 26th
        {2024, 1, 25, 11, MoonPhase::waxingGibbous},
        {2024, 1, 25, -8, MoonPhase::full}, // Los Angeles: 09:54 on the 25th
    };
    for (const auto& c : cases) {
        EXPECT_EQ(phaseOn(c.year, c.month, c.day, c.offsetHours), c.phase)
            << c.year << "-" << c.month << "-" << c.day << " UTC" << c.offsetHours;
    }
}

TEST(MoonPhase, ServiceFractionsNamePrincipalPhasesOnlyNearThem) {
    // Both 0 and 1 name the new moon, and fractions just below 1 wrap round to it. The cases keep
    // principal names to a narrow band around 0, 0.25, 0.5 and 0.75: 0.016 is still new, while
    // 0.02 is already a waxing crescent and 0.27 is waxing gibbous.
    const std::pair<double, MoonPhase> cases[] = {
        {0.0, MoonPhase::newMoon},       {0.99, MoonPhase::newMoon},
        {0.016, MoonPhase::newMoon},     {0.02, MoonPhase::waxingCrescent},
        {0.24, MoonPhase::firstQuarter}, {0.27, MoonPhase::waxingGibbous},
        {0.5, MoonPhase::full},          {0.52, MoonPhase::waningGibbous},
        {0.745, MoonPhase::lastQuarter}, {0.9, MoonPhase::waningCrescent},
        {1.0, MoonPhase::newMoon},
    };
    for (const auto& [fraction, phase] : cases) {
        EXPECT_EQ(weather::moon::phaseForFraction(fraction), phase) << fraction;
    }
}
