/*
 * Checks how Display::type() sorts the current device into a display class. The fixture swaps the
 * profile held by the shared DeviceState, either for a named profile or for a custom one built
 * from idiom, portrait size and the two scales. On destruction it puts back the profile and the
 * portrait orientation it found. The first test runs each named profile in both orientations. The
 * second walks a table of sizes and native scales where several rules could match, to pin down
 * which rule wins.
 */
#include <gtest/gtest.h>

#include "device/DeviceProfile.h"
#include "device/DeviceState.h"
#include "shell/Display.h"
#include "ui/Device.h"
#include "ui/Screen.h"

namespace {

using vayuna::Display;
using vayuna::DisplayType;

/// Runs the test on devices of its own and puts the device back as the test found it.
class DisplayTest : public ::testing::Test {
protected:
    // Both resets run after every test, so later tests see the program's own device upright even
    // when an assertion stopped the test midway.
    ~DisplayTest() override {
        screen().setOrientation(ui::InterfaceOrientation::portrait);
        device::DeviceState::shared().setProfile(saved_);
    }

    static ui::Screen& screen() { return ui::Screen::main(); }

    // Any idiom other than phone becomes a pad profile. The profile is kept in custom_ because the
    // device state goes on referring to it after this call returns.
    void use(ui::UserInterfaceIdiom idiom, gfx::Size size, double scale, double nativeScale) {
        custom_ = device::DeviceProfile{.name = "custom",
                                        .summary = "a device of the test's own",
                                        .idiom = idiom == ui::UserInterfaceIdiom::phone ? device::Idiom::phone
                                                                                        : device::Idiom::pad,
                                        .portraitSize = size,
                                        .scale = scale,
                                        .nativeScale = nativeScale,
                                        .portraitInsets = {},
                                        .landscapeInsets = {}};
        device::DeviceState::shared().setProfile(custom_);
    }

    static void use(const device::DeviceProfile& profile) { device::DeviceState::shared().setProfile(profile); }

private:
    // Bound when the fixture is built, before any use() call, so it names the profile the test
    // started with; the destructor hands it back.
    const device::DeviceProfile& saved_ = device::DeviceState::shared().profile();
    // Outlives its use: the device state refers to the profile it runs.
    device::DeviceProfile custom_;
};

TEST_F(DisplayTest, TheDeviceProfilesFallIntoTheirClassesInBothOrientations) {
    struct Case {
        const char* profile;
        DisplayType expected;
    };
    // One named profile per class, so a class that flips with orientation shows up as a failure on
    // the landscape pass.
    for (const Case c : {Case{"phone", DisplayType::iphoneXFamily}, Case{"phone-small", DisplayType::iphone6},
                         Case{"phone-zoomed", DisplayType::iphoneSEorZoomed},
                         Case{"tablet", DisplayType::largeDevice}}) {
        const auto* profile = device::DeviceProfile::named(c.profile);
        ASSERT_NE(profile, nullptr) << c.profile;
        use(*profile);
        for (auto orientation : {ui::InterfaceOrientation::portrait, ui::InterfaceOrientation::landscapeLeft}) {
            screen().setOrientation(orientation);
            // The orientation is printed as its integer value, so a failure names the profile and
            // the orientation.
            EXPECT_EQ(Display::type(), c.expected) << c.profile << " " << static_cast<int>(orientation);
        }
        // Turning back to portrait before the next profile is set means each profile starts from
        // the same orientation.
        screen().setOrientation(ui::InterfaceOrientation::portrait);
    }
}

// Sizes are given in points, with the scale fixed at 2. A native scale above 2 marks a zoomed
// display; for example, 375x667 at 2.34 comes out iphoneSEorZoomed rather than iphone6.
TEST_F(DisplayTest, TheRulesApplyInTheirOrder) {
    using enum ui::UserInterfaceIdiom;
    struct Case {
        ui::UserInterfaceIdiom idiom;
        gfx::Size size;
        double nativeScale; // the scale is 2 throughout
        DisplayType expected;
    };
    const Case cases[] = {
        {phone, {320, 480}, 2, DisplayType::iphone4},
        {phone, {480, 320}, 2, DisplayType::iphone4},                // width and height swapped
        {phone, {320, 480}, 2.34, DisplayType::iphone4},             // tiny beats zoomed
        {phone, {320, 568}, 2, DisplayType::iphoneSEorZoomed},
        {phone, {375, 667}, 2.34, DisplayType::iphoneSEorZoomed},    // zoomed beats every size rule
        {phone, {414, 896}, 2.6, DisplayType::iphoneSEorZoomed},
        {phone, {375, 667}, 2, DisplayType::iphone6},
        {phone, {667, 375}, 2, DisplayType::iphone6},
        {phone, {414, 896}, 2, DisplayType::largeDevice},            // wide before tall
        {phone, {375, 812}, 2, DisplayType::iphoneXFamily},
        {phone, {844, 390}, 2, DisplayType::iphoneXFamily},
        {phone, {360, 780}, 2, DisplayType::unknown},                // between the named sizes
        {pad, {768, 1024}, 2, DisplayType::largeDevice},
        {pad, {400, 900}, 2, DisplayType::unknown},                  // narrow non-phone
        {pad, {320, 480}, 2, DisplayType::unknown},                  // the phone rules need a phone
        {pad, {320, 568}, 2.34, DisplayType::unknown},
    };
    for (const auto& c : cases) {
        // The scale stays at 2 in every case, so only the idiom, the size and the native scale
        // vary.
        use(c.idiom, c.size, 2, c.nativeScale);
        EXPECT_EQ(Display::type(), c.expected)
            << (c.idiom == phone ? "phone " : "pad ") << c.size.width << "x" << c.size.height << " @" << c.nativeScale;
    }
}

} // namespace
