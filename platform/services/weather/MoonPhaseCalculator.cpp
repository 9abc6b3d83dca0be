/*
 * Computes principal moon-phase instants from a lunation number k and names the phase of a day or
 * of a phase fraction. julianEphemerisDay adds two corrections to the mean phase: the periodic
 * one, chosen by k's fractional part, and the planetary one. principalPhase turns that day number
 * into a Date in universal time. phaseForDay walks successive principal phases to find the one
 * inside a day, or else the phase following the latest one before it. phaseForFraction works from
 * a fraction alone, with no dates.
 */
#include "services/weather/MoonPhaseCalculator.h"

#include <array>
#include <cmath>
#include <numbers>

namespace weather::moon {
namespace {

constexpr double synodicMonth = 29.530588861;
constexpr double meanNewMoonOfK0 = 2451550.09766;      // JDE of the mean new moon of 2000-01-06
constexpr double julianDayOfReferenceDate = 2451910.5; // 2001-01-01T00:00:00Z
constexpr double deltaTSeconds = 69;

// Converts degrees to radians first, because the arguments here are in degrees and grow to many
// turns as k grows.
double sinDeg(double degrees) {
    return std::sin(degrees * std::numbers::pi / 180.0);
}

double cosDeg(double degrees) {
    return std::cos(degrees * std::numbers::pi / 180.0);
}

struct Arguments {
    double e, m, mp, f, omega;
};

// Each argument is a polynomial in k and t. In the corrections below, e scales most of the terms
// whose angle involves m.
Arguments argumentsFor(double k, double t) {
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    return {
        1 - 0.002516 * t - 0.0000074 * t2,
        2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3,
        201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4,
        160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4,
        124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3,
    };
}

// Meeus table 49.a: new moon (first column) and full moon (second column) share the arguments.
double syzygyCorrection(const Arguments& a, bool full) {
    const double e = a.e, m = a.m, mp = a.mp, f = a.f;
    return (full ? -0.40614 : -0.40720) * sinDeg(mp) + (full ? 0.17302 : 0.17241) * e * sinDeg(m) +
           (full ? 0.01614 : 0.01608) * sinDeg(2 * mp) + (full ? 0.01043 : 0.01039) * sinDeg(2 * f) +
           (full ? 0.00734 : 0.00739) * e * sinDeg(mp - m) - (full ? 0.00515 : 0.00514) * e * sinDeg(mp + m) +
           (full ? 0.00209 : 0.00208) * e * e * sinDeg(2 * m) - 0.00111 * sinDeg(mp - 2 * f) -
           0.00057 * sinDeg(mp + 2 * f) + 0.00056 * e * sinDeg(2 * mp + m) - 0.00042 * sinDeg(3 * mp) +
           0.00042 * e * sinDeg(m + 2 * f) + 0.00038 * e * sinDeg(m - 2 * f) -
           0.00024 * e * sinDeg(2 * mp - m) - 0.00017 * sinDeg(a.omega) - 0.00007 * sinDeg(mp + 2 * m) +
           0.00004 * sinDeg(2 * mp - 2 * f) + 0.00004 * sinDeg(3 * m) + 0.00003 * sinDeg(mp + m - 2 * f) +
           0.00003 * sinDeg(2 * mp + 2 * f) - 0.00003 * sinDeg(mp + m + 2 * f) +
           0.00003 * sinDeg(mp - m + 2 * f) - 0.00002 * sinDeg(mp - m - 2 * f) -
           0.00002 * sinDeg(3 * mp + m) + 0.00002 * sinDeg(4 * mp);
}

// Meeus table 49.a, quarters, with the W term added for the first and subtracted for the last quarter.
double quarterCorrection(const Arguments& a, bool first) {
    const double e = a.e, m = a.m, mp = a.mp, f = a.f;
    const double terms =
        -0.62801 * sinDeg(mp) + 0.17172 * e * sinDeg(m) - 0.01183 * e * sinDeg(mp + m) +
        0.00862 * sinDeg(2 * mp) + 0.00804 * sinDeg(2 * f) + 0.00454 * e * sinDeg(mp - m) +
        0.00204 * e * e * sinDeg(2 * m) - 0.00180 * sinDeg(mp - 2 * f) - 0.00070 * sinDeg(mp + 2 * f) -
        0.00040 * sinDeg(3 * mp) - 0.00034 * e * sinDeg(2 * mp - m) + 0.00032 * e * sinDeg(m + 2 * f) +
        0.00032 * e * sinDeg(m - 2 * f) - 0.00028 * e * e * sinDeg(mp + 2 * m) +
        0.00027 * e * sinDeg(2 * mp + m) - 0.00017 * sinDeg(a.omega) - 0.00005 * sinDeg(mp - m - 2 * f) +
        0.00004 * sinDeg(2 * mp + 2 * f) - 0.00004 * sinDeg(mp + m + 2 * f) + 0.00004 * sinDeg(mp - 2 * m) +
        0.00003 * sinDeg(mp + m - 2 * f) + 0.00003 * sinDeg(3 * m) + 0.00002 * sinDeg(2 * mp - 2 * f) +
        0.00002 * sinDeg(mp - m + 2 * f) - 0.00002 * sinDeg(3 * mp + m);
    const double w = 0.00306 - 0.00038 * e * cosDeg(m) + 0.00026 * cosDeg(mp) - 0.00002 * cosDeg(mp - m) +
                     0.00002 * cosDeg(mp + m) + 0.00002 * cosDeg(2 * f);
    return terms + (first ? w : -w);
}

// Meeus's fourteen planetary arguments and their coefficients, the same for every phase.
double planetaryCorrection(double k, double t) {
    struct Term {
        double coefficient, base, rate;
    };
    static constexpr std::array<Term, 14> terms{{
        {0.000325, 299.77, 0.107408},
        {0.000165, 251.88, 0.016321},
        {0.000164, 251.83, 26.651886},
        {0.000126, 349.42, 36.412478},
        {0.000110, 84.66, 18.206239},
        {0.000062, 141.74, 53.303771},
        {0.000060, 207.14, 2.453732},
        {0.000056, 154.84, 7.306860},
        {0.000047, 34.52, 27.261239},
        {0.000042, 207.19, 0.121824},
        {0.000040, 291.34, 1.844379},
        {0.000037, 161.72, 24.198154},
        {0.000035, 239.56, 25.513099},
        {0.000023, 331.55, 3.592518},
    }};
    double sum = 0;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        // Only the first term's angle gets the extra part quadratic in t; the other thirteen use
        // base plus rate times k.
        const double extra = i == 0 ? -0.009173 * t * t : 0;
        sum += terms[i].coefficient * sinDeg(terms[i].base + terms[i].rate * k + extra);
    }
    return sum;
}

double julianEphemerisDay(double k) {
    const double t = k / 1236.85;
    const double t2 = t * t;
    const double mean =
        meanNewMoonOfK0 + synodicMonth * k + 0.00015437 * t2 - 0.000000150 * t2 * t + 0.00000000073 * t2 * t2;
    const Arguments a = argumentsFor(k, t);
    // The fractional part picks the correction: near 0 or 1 a new moon, near 0.5 a full moon,
    // otherwise a quarter (the first when below 0.5). floor keeps this right for negative k: k =
    // -0.75 gives 0.25, a first quarter.
    const double quarter = k - std::floor(k);
    double correction = 0;
    if (quarter < 0.125 || quarter > 0.875) {
        correction = syzygyCorrection(a, false);
    } else if (std::fabs(quarter - 0.5) < 0.125) {
        correction = syzygyCorrection(a, true);
    } else {
        correction = quarterCorrection(a, quarter < 0.5);
    }
    return mean + correction + planetaryCorrection(k, t);
}

// Principal phases in lunation order, one a quarter of k apart.
constexpr std::array<MoonPhase, 4> principal{MoonPhase::newMoon, MoonPhase::firstQuarter, MoonPhase::full,
                                             MoonPhase::lastQuarter};
// Indexed like principal: between[i] is the phase that follows principal[i], so new moon leads to
// waxing crescent and full moon to waning gibbous.
constexpr std::array<MoonPhase, 4> between{MoonPhase::waxingCrescent, MoonPhase::waxingGibbous,
                                           MoonPhase::waningGibbous, MoonPhase::waningCrescent};

} // namespace

foundation::Date principalPhase(double k) {
    // Days since the Date reference instant, converted to seconds and then moved back by ΔT.
    const double days = julianEphemerisDay(k) - julianDayOfReferenceDate;
    return foundation::Date(days * 86400.0 - deltaTSeconds);
}

MoonPhase phaseForDay(foundation::Date dayStart, foundation::Date dayEnd) {
    // The day's start as a Julian day, the inverse of the conversion in principalPhase (ΔT aside).
    const double jd = julianDayOfReferenceDate + dayStart.timeIntervalSinceReferenceDate() / 86400.0;
    // Start a lunation early: a true phase is at most about 15 h from its mean, well within a quarter.
    const double firstK = std::floor((jd - meanNewMoonOfK0) / synodicMonth) - 1;
    // Returned as is only if the first phase tried already lies at or past dayEnd.
    MoonPhase latestBefore = MoonPhase::waningCrescent;
    // Phase instants rise with k, so the first one at or past dayEnd ends the search. One inside
    // [dayStart, dayEnd) is returned, and each earlier one records the phase that follows it. For
    // example, a day between a full moon and the next last quarter gives waning gibbous.
    for (int step = 0; step < 12; ++step) {
        const double k = firstK + step * 0.25;
        const foundation::Date instant = principalPhase(k);
        // firstK is a whole number, so step % 4 picks new moon, first quarter, full moon and last
        // quarter in turn.
        const auto index = static_cast<std::size_t>(step % 4);
        if (instant >= dayEnd) {
            break;
        }
        if (instant >= dayStart) {
            return principal[index];
        }
        latestBefore = between[index];
    }
    return latestBefore;
}

MoonPhase phaseForFraction(double fraction) {
    // NaN and infinities give new moon.
    if (!std::isfinite(fraction)) {
        return MoonPhase::newMoon;
    }
    // Wraps the fraction into [0, 1): 1.25 and -0.75 both become 0.25.
    const double p = fraction - std::floor(fraction);
    // Half a day of a lunation's progress, about 0.0169.
    constexpr double halfDay = 0.5 / synodicMonth;
    for (std::size_t i = 0; i < principal.size(); ++i) {
        double distance = std::fabs(p - 0.25 * static_cast<double>(i));
        // Distance is measured around the circle, so 0.99 is 0.01 from new moon and gets named new
        // moon.
        distance = std::fmin(distance, 1 - distance);
        if (distance < halfDay) {
            return principal[i];
        }
    }
    // When no principal phase is close, the quarter that p lies in picks the in-between phase: 0.3
    // gives waxing gibbous and 0.98 gives waning crescent.
    return between[static_cast<std::size_t>(std::floor(p * 4)) % 4];
}

} // namespace weather::moon
