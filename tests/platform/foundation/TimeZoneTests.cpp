/*
 * Checks TimeZone lookup by identifier, its offset from GMT at given instants, equality and the
 * process-wide current zone. TimeZone::named returns an empty optional for a name it does not
 * know. A known zone is then asked for its offset at the fixed winter and summer instants. The
 * DeviceZone fixture puts the current zone back after each test, so an override from one test
 * never reaches another.
 */
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "foundation/Date.h"
#include "foundation/TimeZone.h"

using foundation::Date;
using foundation::TimeZone;

namespace {

// 2026-01-15T12:00Z and 2026-07-15T12:00Z: winter and summer in both hemispheres' northern zones.
const Date winter = Date::fromTimeIntervalSince1970(1768478400);
const Date summer = Date::fromTimeIntervalSince1970(1784116800);

// Puts the device's zone back after each test, whatever the test installed.
class DeviceZone : public ::testing::Test {
protected:
    // Passing no zone to setCurrent returns to the process zone, as the last test checks.
    void TearDown() override { TimeZone::setCurrent(std::nullopt); }
};

} // namespace

TEST(TimeZone, KnownZonesAndTheirOffsetsAcrossDaylightSaving) {
    struct Case {
        const char* identifier;
        int winterOffset;
        int summerOffset;
    };
    // Kolkata's 19800 is 5 h 30 min with no daylight change; GMT and UTC stay at 0 on both dates.
    const Case cases[] = {
        {"America/Los_Angeles", -8 * 3600, -7 * 3600},
        {"Europe/Paris", 3600, 7200},
        {"Australia/Sydney", 11 * 3600, 10 * 3600}, // southern summer in January
        {"Asia/Kolkata", 19800, 19800},
        {"GMT", 0, 0},
        {"UTC", 0, 0},
    };
    for (const Case& c : cases) {
        // Labels any failure inside the loop with the zone being checked.
        SCOPED_TRACE(c.identifier);
        const std::optional<TimeZone> zone = TimeZone::named(c.identifier);
        ASSERT_TRUE(zone.has_value());
        EXPECT_EQ(zone->identifier(), c.identifier);
        EXPECT_EQ(zone->secondsFromGMT(winter), c.winterOffset);
        EXPECT_EQ(zone->secondsFromGMT(summer), c.summerOffset);
    }
}

TEST(TimeZone, UnknownNamesGiveNone) {
    for (const char* identifier : {"Mars/Olympus_Mons", "", "Etc/Unknown", "Europe/Paris ", "\xff\xfe"}) {
        SCOPED_TRACE(identifier);
        EXPECT_FALSE(TimeZone::named(identifier).has_value());
    }
}

TEST(TimeZone, CustomOffsetsTakeTheNormalisedName) {
    // A custom offset is accepted, but identifier() reports it in the padded hours-and-minutes
    // form.
    const std::optional<TimeZone> zone = TimeZone::named("GMT+2");
    ASSERT_TRUE(zone.has_value());
    EXPECT_EQ(zone->identifier(), "GMT+02:00");
    EXPECT_EQ(zone->secondsFromGMT(summer), 7200);
}

TEST(TimeZone, EqualityIsByIdentifier) {
    EXPECT_EQ(*TimeZone::named("Europe/Paris"), *TimeZone::named("Europe/Paris"));
    EXPECT_EQ(TimeZone::gmt(), *TimeZone::named("GMT"));
    // Links in the database are distinct zones by name even when their rules agree.
    EXPECT_FALSE(*TimeZone::named("US/Pacific") == *TimeZone::named("America/Los_Angeles"));
}

// NaN and infinite dates get Paris's standard offset of 3600; the distant past predates standard
// time, so it gets 561 s (9 min 21 s).
TEST(TimeZone, OffsetsAtDatesOutsideTheCalendarDoNotFail) {
    const TimeZone paris = *TimeZone::named("Europe/Paris");
    EXPECT_EQ(paris.secondsFromGMT(Date(std::numeric_limits<double>::quiet_NaN())), 3600);
    EXPECT_EQ(paris.secondsFromGMT(Date(std::numeric_limits<double>::infinity())), 3600);
    const int farFuture = paris.secondsFromGMT(Date(1e300));
    EXPECT_TRUE(farFuture == 3600 || farFuture == 7200);
    EXPECT_EQ(paris.secondsFromGMT(Date::distantPast()), 561); // local mean time of Paris
}

TEST_F(DeviceZone, CurrentIsTheProcessZoneUntilReplaced) {
    // The test expects the process to run in America/Los_Angeles before any override.
    EXPECT_EQ(TimeZone::current().identifier(), "America/Los_Angeles");
    TimeZone::setCurrent(TimeZone::named("Asia/Tokyo"));
    EXPECT_EQ(TimeZone::current().identifier(), "Asia/Tokyo");
    TimeZone::setCurrent(std::nullopt);
    EXPECT_EQ(TimeZone::current().identifier(), "America/Los_Angeles");
}
