#include <gtest/gtest.h>

#include "foundation/Date.h"
#include "foundation/TimeZone.h"
#include "shell/Formatters.h"

namespace {

// 2026-12-15 18:30 UTC: 10:30 AM in Los Angeles (the tests' device zone), 3:30 AM the next day in Tokyo.
const foundation::Date instant = foundation::Date(819052200);

class FormatterTest : public ::testing::Test {
protected:
    ~FormatterTest() override { vayuna::setFormatterTimeZones(""); }
};

TEST_F(FormatterTest, BothFormattersStartInTheDeviceZoneWithTheirPatterns) {
    EXPECT_EQ(vayuna::hourFormatter().dateFormat(), "h a");
    EXPECT_EQ(vayuna::timeFormatter().dateFormat(), "h:mm a");
    EXPECT_EQ(vayuna::hourFormatter().string(instant), "10 AM");
    EXPECT_EQ(vayuna::timeFormatter().string(instant), "10:30 AM");
}

TEST_F(FormatterTest, AZoneNameMovesBothAndAnUnknownNameReturnsThemToTheDeviceZone) {
    vayuna::setFormatterTimeZones("Asia/Tokyo");
    EXPECT_EQ(vayuna::hourFormatter().string(instant), "3 AM");
    EXPECT_EQ(vayuna::timeFormatter().string(instant), "3:30 AM");

    // Not left on the previous city's zone, and not on some fallback zone such as GMT.
    for (const char* bad : {"Mars/Olympus_Mons", "", "../../etc/localtime"}) {
        SCOPED_TRACE(bad);
        vayuna::setFormatterTimeZones("Asia/Tokyo");
        vayuna::setFormatterTimeZones(bad);
        EXPECT_EQ(vayuna::hourFormatter().timeZone(), std::nullopt);
        EXPECT_EQ(vayuna::timeFormatter().timeZone(), std::nullopt);
        EXPECT_EQ(vayuna::timeFormatter().string(instant), "10:30 AM");
    }

    // With no zone of their own they follow the device when it moves.
    foundation::TimeZone::setCurrent(foundation::TimeZone::named("Europe/Paris"));
    EXPECT_EQ(vayuna::hourFormatter().string(instant), "7 PM");
    foundation::TimeZone::setCurrent(std::nullopt);
}

} // namespace
