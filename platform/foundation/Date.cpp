#include "foundation/Date.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "foundation/Clock.h"

namespace foundation {
namespace {

struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};

// The first day of the Gregorian calendar, 1582-10-15, as a Julian Day Number.
constexpr std::int64_t gregorianCutoverJulianDay = 2299161;
constexpr std::int64_t julianDayOf1970 = 2440588;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Both conversions follow Richards' algorithms for Julian Day Numbers, with floor division so that
// years before 1 BC come out right too.
CivilDate civilFromJulianDay(std::int64_t jdn) {
    std::int64_t b = 0;
    std::int64_t c = 0;
    if (jdn >= gregorianCutoverJulianDay) {
        const std::int64_t a = jdn + 32044;
        b = floorDiv(4 * a + 3, 146097);
        c = a - floorDiv(146097 * b, 4);
    } else {
        c = jdn + 32082;
    }
    const std::int64_t d = floorDiv(4 * c + 3, 1461);
    const std::int64_t e = c - floorDiv(1461 * d, 4);
    const std::int64_t m = floorDiv(5 * e + 2, 153);
    const int day = static_cast<int>(e - floorDiv(153 * m + 2, 5) + 1);
    const int month = static_cast<int>(m + 3 - 12 * floorDiv(m, 10));
    const std::int64_t year = 100 * b + d - 4800 + floorDiv(m, 10);
    return {year, month, day};
}

} // namespace

Date Date::now() {
    return Date::fromTimeIntervalSince1970(foundation::Clock::current().now());
}

std::string Date::description() const {
    const double unixSeconds = std::floor(timeIntervalSince1970());
    // Beyond about 292 billion years the day count no longer fits; such dates are not meaningful.
    if (!std::isfinite(unixSeconds) || std::fabs(unixSeconds) > 9.0e15) {
        return "invalid date";
    }
    const auto total = static_cast<std::int64_t>(unixSeconds);
    const std::int64_t days = floorDiv(total, 86400);
    const std::int64_t secondOfDay = total - days * 86400;
    const CivilDate civil = civilFromJulianDay(days + julianDayOf1970);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02d %02d:%02d:%02d +0000", static_cast<long long>(civil.year),
                  civil.month, civil.day, static_cast<int>(secondOfDay / 3600),
                  static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60));
    return buffer;
}

} // namespace foundation
