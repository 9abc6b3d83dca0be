/*
 * Tests how `StatusBar::make` picks a size and layout from a named device profile and orientation,
 * and how a bar draws itself. The phone profiles lose the bar in landscape, while the tablet keeps
 * it in both orientations. A drawn bar may change only the top strip of the screen image, and
 * `strip` returns exactly those rows.
 */
#include <gtest/gtest.h>

#include "graphics/ImageContext.h"
#include "host/StatusBar.h"

namespace {

using device::Orientation;
using device::StatusBar;

TEST(StatusBar, TakesTheProfilesTopInsetAndHidesWherePhonesDo) {
    struct Case {
        const char* profile;
        Orientation orientation;
        std::optional<gfx::Size> size;
        StatusBar::Layout layout;
    };
    const Case cases[] = {
        {"phone", Orientation::portrait, gfx::Size{393, 59}, StatusBar::Layout::besideHousing},
        {"phone", Orientation::landscape, std::nullopt, {}},
        {"phone-small", Orientation::portrait, gfx::Size{375, 20}, StatusBar::Layout::centred},
        {"phone-small", Orientation::landscape, std::nullopt, {}},
        {"phone-zoomed", Orientation::portrait, gfx::Size{320, 48}, StatusBar::Layout::besideHousing},
        {"tablet", Orientation::portrait, gfx::Size{820, 24}, StatusBar::Layout::leading},
        {"tablet", Orientation::landscape, gfx::Size{1180, 24}, StatusBar::Layout::leading},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " " + std::string(device::orientationName(c.orientation)));
        // The profile is dereferenced without a check, so each name in the table must be a known
        // profile.
        const auto bar = StatusBar::make(*device::DeviceProfile::named(c.profile), c.orientation,
                                         ui::StatusBarStyle::darkContent);
        // A case with no size means no bar at all; its layout value is never compared.
        ASSERT_EQ(bar.has_value(), c.size.has_value());
        if (bar) {
            EXPECT_EQ(bar->size, *c.size);
            EXPECT_EQ(bar->layout, c.layout);
            EXPECT_FALSE(bar->time.empty());
        }
    }
}

TEST(StatusBar, DrawsItsContentOverTheScreenOnlyInsideTheStrip) {
    // The bar is 375×20 points over a 375×667 point screen at scale 2, which gives 750×1334 pixels
    // and a strip 40 pixels tall.
    StatusBar bar{ui::StatusBarStyle::lightContent, "12:34", {375, 20}, StatusBar::Layout::centred};
    const auto screen = gfx::Image::filled({375, 667}, 2, gfx::Color::blue());
    const auto drawn = bar.drawnOver(screen);
    ASSERT_EQ(drawn.pixelWidth(), 750);
    ASSERT_EQ(drawn.pixelHeight(), 1334);

    int changedInside = 0;
    int changedOutside = 0;
    const auto before = screen.pixels();
    const auto after = drawn.pixels();
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            (i / 750 < 40 ? changedInside : changedOutside) += 1;
        }
    }
    EXPECT_GT(changedInside, 200) << "the time and the battery";
    EXPECT_EQ(changedOutside, 0);
    // Pixel (4, 20) lies inside the strip but left of any content; it stays blue, so the bar
    // paints no background.
    EXPECT_EQ(drawn.pixelAt(4, 20), gfx::Color::blue()) << "the strip's background is clear";
    // The battery's charge, right of the centred time, in the light content's white.
    EXPECT_EQ(drawn.pixelAt(693, 20), gfx::Color::white());

    const auto strip = bar.strip(screen);
    EXPECT_EQ(strip.pixelHeight(), 40);
    // The strip equals the first 40 rows of the drawn image, pixel for pixel.
    EXPECT_TRUE(std::equal(strip.pixels().begin(), strip.pixels().end(), after.begin()));
}

} // namespace
