/*
 * Checks the device profile table: exactly four named profiles, each with its idiom, portrait size
 * and swapped landscape size, point scale and native scale. It also checks that lookup needs the
 * exact name and that safe-area insets follow the orientation.
 */
#include <gtest/gtest.h>

#include "device/DeviceProfile.h"

namespace {

using device::DeviceProfile;
using device::Idiom;
using device::Orientation;

struct ProfileCase {
    const char* name;
    Idiom idiom;
    gfx::Size size;
    double scale;
    // Pixels per point as drawn; in this table it differs from scale only for the zoomed phone.
    double nativeScale;
};

TEST(DeviceProfile, TableHoldsTheFourDevices) {
    const ProfileCase cases[] = {
        {"phone", Idiom::phone, {393, 852}, 3, 3},
        {"phone-small", Idiom::phone, {375, 667}, 2, 2},
        {"phone-zoomed", Idiom::phone, {320, 693}, 3, 1179.0 / 320.0},
        {"tablet", Idiom::pad, {820, 1180}, 2, 2},
    };
    ASSERT_EQ(DeviceProfile::all().size(), std::size(cases));
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.name);
        const DeviceProfile* profile = DeviceProfile::named(expected.name);
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->idiom, expected.idiom);
        EXPECT_EQ(profile->size(Orientation::portrait), expected.size);
        EXPECT_EQ(profile->size(Orientation::landscape), (gfx::Size{expected.size.height, expected.size.width}));
        EXPECT_DOUBLE_EQ(profile->scale, expected.scale);
        EXPECT_DOUBLE_EQ(profile->nativeScale, expected.nativeScale);
        // The zoomed phone draws the same physical pixels as the large one across its width.
        EXPECT_NEAR(profile->portraitSize.width * profile->nativeScale,
                    expected.name == std::string("phone-zoomed") ? 1179 : expected.size.width * expected.scale, 1e-9);
    }
    EXPECT_EQ(DeviceProfile::defaultProfile().name, "phone");
    // Lookup is case-sensitive: "Phone" finds nothing.
    EXPECT_EQ(DeviceProfile::named("Phone"), nullptr);
}

TEST(DeviceProfile, InsetsFollowTheOrientation) {
    const DeviceProfile& phone = *DeviceProfile::named("phone");
    EXPECT_EQ(phone.safeAreaInsets(Orientation::portrait), (gfx::EdgeInsets{59, 0, 34, 0}));
    // Turned to landscape, the phone's 59-point top inset moves to both sides and the bottom inset
    // shrinks from 34 to 21; the small phone has no insets in landscape.
    EXPECT_EQ(phone.safeAreaInsets(Orientation::landscape), (gfx::EdgeInsets{0, 59, 21, 59}));
    EXPECT_EQ(DeviceProfile::named("phone-small")->safeAreaInsets(Orientation::landscape), gfx::EdgeInsets::zero());
}

} // namespace
