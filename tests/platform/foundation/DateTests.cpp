/*
 * Checks Date, a count of seconds held as a double from a reference date 978307200 seconds after
 * the Unix epoch. The tests cover its UTC description, which uses the Julian calendar before the
 * Gregorian switch, conversion between the two epochs, arithmetic and ordering, and Date::now
 * reading whichever Clock is installed.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "foundation/Clock.h"
#include "foundation/Date.h"

using foundation::Date;

TEST(Date, DescriptionAndEpochConversions) {
    struct Case {
        double sinceReferenceDate;
        const char* description;
    };
    // Fractions are floored to the whole second, so -0.5 prints the previous second and 0.999
    // prints the same one.
    const Case cases[] = {
        {0.0, "2001-01-01 00:00:00 +0000"},
        {-978307200.0, "1970-01-01 00:00:00 +0000"},
        {-1.0, "2000-12-31 23:59:59 +0000"},
        {-0.5, "2000-12-31 23:59:59 +0000"},
        {0.999, "2001-01-01 00:00:00 +0000"},
        {36e6 + 3661.0, "2002-02-21 17:01:01 +0000"},
        {788918400.0, "2026-01-01 00:00:00 +0000"},
        {-31622400.0, "2000-01-01 00:00:00 +0000"},  // 2000 is a leap year
        {-12622780800.0, "1601-01-01 00:00:00 +0000"},
        {-13197600000.0, "1582-10-15 00:00:00 +0000"}, // first Gregorian day
        {-13197686400.0, "1582-10-04 00:00:00 +0000"}, // the Julian day before it
        {Date::distantPast().timeIntervalSinceReferenceDate(), "0001-01-01 00:00:00 +0000"},
        {Date::distantFuture().timeIntervalSinceReferenceDate(), "4001-01-01 00:00:00 +0000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Date(c.sinceReferenceDate).description(), c.description) << c.sinceReferenceDate;
    }
}

TEST(Date, ConvertsBetweenEpochsExactly) {
    const Date unixEpoch = Date::fromTimeIntervalSince1970(0);
    EXPECT_EQ(unixEpoch.timeIntervalSinceReferenceDate(), -978307200.0);
    EXPECT_EQ(Date(0).timeIntervalSince1970(), 978307200.0);
    EXPECT_EQ(Date::fromTimeIntervalSince1970(1735689600.25).timeIntervalSince1970(), 1735689600.25);
    EXPECT_EQ(Date(10).addingTimeInterval(-2.5).timeIntervalSinceReferenceDate(), 7.5);
    EXPECT_EQ(Date(10).timeIntervalSince(Date(4)), 6.0);
    EXPECT_LT(Date::distantPast(), Date(0));
    EXPECT_GT(Date::distantFuture(), Date(0));
}

TEST(Date, NonFiniteDatesDescribeThemselvesWithoutFailing) {
    EXPECT_EQ(Date(std::numeric_limits<double>::quiet_NaN()).description(), "invalid date");
    EXPECT_EQ(Date(std::numeric_limits<double>::infinity()).description(), "invalid date");
    EXPECT_EQ(Date(-1e300).description(), "invalid date");
}

TEST(Date, NowReadsTheProcessClock) {
    auto clock = std::make_shared<foundation::VirtualClock>(1000.0);
    foundation::Clock::install(clock);
    EXPECT_EQ(Date::now().timeIntervalSince1970(), 1000.0);
    clock->advance(2.5);
    // A negative advance leaves the virtual clock where it was, so 1000 + 2.5 stays 1002.5.
    clock->advance(-100.0);
    EXPECT_EQ(Date::now().timeIntervalSince1970(), 1002.5);
    // Reinstalling the system clock undoes the change for later tests; the check only confirms
    // that a real current time is read.
    foundation::Clock::install(std::make_shared<foundation::SystemClock>());
    EXPECT_GT(Date::now().timeIntervalSince1970(), 1.7e9);
}
