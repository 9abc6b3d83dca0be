/*
 * Tests DateFormatter on two fixed instants, with explicit patterns or with date and time styles.
 * A formatter may carry its own zone and locale; otherwise it uses the process-wide device zone
 * and locale, read at each call rather than at creation. The expected strings assume the device
 * defaults that DeviceSettings::TearDown restores. Pattern and styles replace each other, the last
 * one set wins, and dateFormat reports the pattern the styles produce. Non-finite and out-of-range
 * dates format as an empty string, and one formatter may be read from several threads while its
 * zone changes.
 */
#include <atomic>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Date.h"
#include "foundation/DateFormatter.h"
#include "foundation/Locale.h"
#include "foundation/TimeZone.h"

using foundation::Date;
using foundation::DateFormatter;
using foundation::Locale;
using foundation::TimeZone;
using Style = foundation::DateFormatter::Style;

namespace {

// 2026-12-15T18:30:00Z: 10:30 AM on a Tuesday in Los Angeles, already Wednesday in Tokyo.
const Date tuesdayMorning = Date::fromTimeIntervalSince1970(1797359400);
// 2026-03-05T17:07:00Z: a single-digit day and minute, 9:07 AM in Los Angeles.
const Date marchMorning = Date::fromTimeIntervalSince1970(1772730420);

// Builds a fresh formatter with a fixed pattern and no zone or locale of its own, so it follows
// the device settings.
std::shared_ptr<DateFormatter> formatter(const std::string& pattern) {
    auto made = DateFormatter::create();
    made->setDateFormat(pattern);
    return made;
}

// The device's zone and locale are process-wide; every test that changes them restores them.
class DeviceSettings : public ::testing::Test {
protected:
    void TearDown() override {
        // nullopt returns the device zone to its default rather than to a named zone.
        TimeZone::setCurrent(std::nullopt);
        Locale::setCurrent(Locale("en_US"));
    }
};

} // namespace

TEST(DateFormatter, ProductPatternsInTheDeviceZone) {
    struct Case {
        Date date;
        const char* pattern;
        const char* text;
    };
    // The last two cases shift the morning instant: 10:30 AM plus six hours is 4:30 PM, which "h
    // a" prints as "4 PM", and minus 10.5 hours lands exactly on midnight, printed as 12:00 AM.
    const Case cases[] = {
        {tuesdayMorning, "EEEE, MMM d", "Tuesday, Dec 15"},
        {tuesdayMorning, "MMM d", "Dec 15"},
        {tuesdayMorning, "E", "Tue"},
        {tuesdayMorning, "h a", "10 AM"},
        {tuesdayMorning, "h:mm a", "10:30 AM"},
        {tuesdayMorning, "MMM dd, yyyy h:mm a", "Dec 15, 2026 10:30 AM"},
        {marchMorning, "MMM dd, yyyy h:mm a", "Mar 05, 2026 9:07 AM"},
        {marchMorning, "EEEE, MMM d", "Thursday, Mar 5"},
        {tuesdayMorning.addingTimeInterval(6 * 3600), "h a", "4 PM"},
        {tuesdayMorning.addingTimeInterval(-10.5 * 3600), "h:mm a", "12:00 AM"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE labels any failure with its pattern.
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(formatter(c.pattern)->string(c.date), c.text);
    }
}

TEST(DateFormatter, MediumDateAndShortTimeUseAPlainSpaceBeforeTheDayPeriod) {
    auto styled = DateFormatter::create();
    styled->setDateStyle(Style::mediumStyle);
    styled->setTimeStyle(Style::shortStyle);
    // ICU 72 joins the halves with ", " and would put U+202F before "AM".
    EXPECT_EQ(styled->string(tuesdayMorning), "Dec 15, 2026, 10:30 AM");
    // dateFormat returns the pattern the styles expanded to, with a plain space before "a".
    EXPECT_EQ(styled->dateFormat(), "MMM d, y, h:mm a");

    styled->setTimeStyle(Style::none);
    EXPECT_EQ(styled->string(tuesdayMorning), "Dec 15, 2026");
    styled->setDateStyle(Style::none);
    // With both styles set to none and no pattern, nothing is formatted.
    EXPECT_EQ(styled->string(tuesdayMorning), "");
}

TEST(DateFormatter, ExplicitPatternsAreNeverRewritten) {
    // A narrow no-break space written into an explicit pattern is kept; only style-generated
    // patterns get the plain space.
    EXPECT_EQ(formatter("h:mm\u202Fa")->string(tuesdayMorning), "10:30\u202F"
                                                                "AM");
    // Quoted text is copied literally, and a doubled quote yields one apostrophe.
    EXPECT_EQ(formatter("'at' h 'o''clock'")->string(tuesdayMorning), "at 10 o'clock");
}

TEST(DateFormatter, TheLastOfPatternAndStylesDecides) {
    auto both = formatter("E");
    both->setDateStyle(Style::shortStyle);
    // The short date style replaces the earlier "E" pattern, and setting a pattern again replaces
    // the style.
    EXPECT_EQ(both->string(tuesdayMorning), "12/15/26");
    both->setDateFormat("E");
    EXPECT_EQ(both->string(tuesdayMorning), "Tue");
    EXPECT_EQ(both->dateFormat(), "E");
    both->setDateFormat("MMM d");
    EXPECT_EQ(both->string(tuesdayMorning), "Dec 15");
}

TEST(DateFormatter, AFreshFormatterFormatsNothing) {
    auto fresh = DateFormatter::create();
    EXPECT_EQ(fresh->string(tuesdayMorning), "");
    EXPECT_EQ(fresh->dateFormat(), "");
    // An unset zone and locale read back as nullopt, which means the device's are used.
    EXPECT_EQ(fresh->timeZone(), std::nullopt);
    EXPECT_EQ(fresh->locale(), std::nullopt);
}

TEST(DateFormatter, TheSameDateInTwoZones) {
    auto hours = formatter("EEE h:mm a");
    hours->setTimeZone(TimeZone::named("Europe/Paris"));
    EXPECT_EQ(hours->string(tuesdayMorning), "Tue 7:30 PM");
    hours->setTimeZone(TimeZone::named("Asia/Tokyo"));
    EXPECT_EQ(hours->string(tuesdayMorning), "Wed 3:30 AM");
    // Clearing the formatter's own zone falls back to the device zone.
    hours->setTimeZone(std::nullopt);
    EXPECT_EQ(hours->string(tuesdayMorning), "Tue 10:30 AM");
}

TEST_F(DeviceSettings, AFormatterWithoutAZoneFollowsTheDeviceZone) {
    auto day = formatter("EEEE h a");
    EXPECT_EQ(day->string(tuesdayMorning), "Tuesday 10 AM");
    TimeZone::setCurrent(TimeZone::named("Asia/Tokyo"));
    EXPECT_EQ(day->string(tuesdayMorning), "Wednesday 3 AM");
    TimeZone::setCurrent(std::nullopt);
    EXPECT_EQ(day->string(tuesdayMorning), "Tuesday 10 AM");
}

TEST_F(DeviceSettings, AnUnknownZoneResetsTheFormatterToTheDeviceZone) {
    auto day = formatter("EEEE h a");
    day->setTimeZone(TimeZone::named("Asia/Tokyo"));
    EXPECT_EQ(day->string(tuesdayMorning), "Wednesday 3 AM");

    const std::optional<TimeZone> unknown = TimeZone::named("Nowhere/Atlantis");
    EXPECT_FALSE(unknown.has_value());
    // setTimeZone with nullopt drops the Tokyo zone, so the formatter follows the device zone
    // again and picks up the later change to Paris.
    day->setTimeZone(unknown);
    EXPECT_EQ(day->string(tuesdayMorning), "Tuesday 10 AM");
    TimeZone::setCurrent(TimeZone::named("Europe/Paris"));
    EXPECT_EQ(day->string(tuesdayMorning), "Tuesday 7 PM");
}

TEST_F(DeviceSettings, LocaleOfItsOwnOrTheDevices) {
    auto day = formatter("EEEE, d MMMM");
    day->setLocale(Locale("de_DE"));
    EXPECT_EQ(day->string(tuesdayMorning), "Dienstag, 15 Dezember");
    day->setLocale(std::nullopt);
    EXPECT_EQ(day->string(tuesdayMorning), "Tuesday, 15 December");
    Locale::setCurrent(Locale("fr_FR"));
    // With no locale of its own, the formatter takes month and weekday names from the device
    // locale on each call.
    EXPECT_EQ(day->string(tuesdayMorning), "mardi, 15 décembre");

    auto styled = DateFormatter::create();
    styled->setDateStyle(Style::mediumStyle);
    styled->setTimeStyle(Style::shortStyle);
    styled->setLocale(Locale("de_DE"));
    EXPECT_EQ(styled->string(tuesdayMorning), "15.12.2026, 10:30");
    // The German style pattern uses a 24-hour clock, so no day period appears.
    EXPECT_EQ(styled->dateFormat(), "dd.MM.y, HH:mm");
}

TEST(DateFormatter, DatesOutsideTheCalendarDoNotFail) {
    auto full = formatter("MMM d, y h:mm a");
    full->setTimeZone(TimeZone::gmt());
    // NaN, both infinities and 1e300 have no calendar date and give an empty string rather than
    // failing.
    EXPECT_EQ(full->string(Date(std::numeric_limits<double>::quiet_NaN())), "");
    EXPECT_EQ(full->string(Date(std::numeric_limits<double>::infinity())), "");
    EXPECT_EQ(full->string(Date(-std::numeric_limits<double>::infinity())), "");
    EXPECT_EQ(full->string(Date(1e300)), "");
    // The calendar is Julian before 1582, as `Date::description` prints it.
    EXPECT_EQ(full->string(Date::distantPast()), "Jan 1, 1 12:00 AM");
    EXPECT_EQ(full->string(Date::distantFuture()), "Jan 1, 4001 12:00 AM");
}

TEST(DateFormatter, SharedAcrossThreadsWhileTheZoneChanges) {
    auto shared = formatter("h a");
    const std::set<std::string> expected = {"10 AM", "7 PM"};
    // Atomic because any of the four reader threads may write it concurrently.
    std::atomic<bool> allExpected = true;
    std::vector<std::thread> readers;
    for (int reader = 0; reader < 4; ++reader) {
        readers.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                // Each reader must only ever see one of the two complete results, never a mix of
                // zones or a failure.
                if (expected.count(shared->string(tuesdayMorning)) == 0) {
                    allExpected = false;
                }
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        // The main thread toggles between Paris and the device zone while the readers run.
        shared->setTimeZone(i % 2 == 0 ? TimeZone::named("Europe/Paris") : std::nullopt);
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_TRUE(allExpected);
}
