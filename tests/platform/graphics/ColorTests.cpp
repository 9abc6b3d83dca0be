/*
 * Unit tests for gfx::Color that pin down its factories, HSB conversion, byte encoding and 32-bit
 * pixel packing. The checks show that factories clamp out-of-range and NaN input into 0…1. They
 * show that getHue and fromHSB invert each other, and that encode and decode round-trip exactly
 * through a fixed 37-byte layout. They show that toARGB32 premultiplies by alpha. Table-driven
 * tests use SCOPED_TRACE so a failing row names its case.
 */
#include <bit>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "graphics/Color.h"

namespace {

using gfx::Color;
using gfx::HSBA;

// Each named colour must compare equal to the rgb() value listed beside it, so the palette is
// fixed by exact component values rather than by approximate checks.
TEST(ColorTests, NamedColoursHaveThePlatformComponents) {
    struct Case {
        const char* name;
        Color color;
        double r, g, b, a;
    };
    const Case cases[] = {
        {"clear", Color::clear(), 0, 0, 0, 0},
        {"gray", Color::gray(), 0.5, 0.5, 0.5, 1},
        {"lightGray", Color::lightGray(), 2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 1},
        {"darkGray", Color::darkGray(), 1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 1},
        {"orange", Color::orange(), 1, 0.5, 0, 1},
        {"purple", Color::purple(), 0.5, 0, 0.5, 1},
        {"brown", Color::brown(), 0.6, 0.4, 0.2, 1},
        {"magenta", Color::magenta(), 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.color, Color::rgb(c.r, c.g, c.b, c.a));
    }
    // white(brightness, alpha) with brightness 0.5 gives the same colour as gray(), so the grey
    // factories agree with each other.
    EXPECT_EQ(Color::white(0.5, 1), Color::gray());
}

// Factories clamp each component into 0…1 instead of rejecting it: 1.5 becomes 1, -0.2 becomes 0
// and an alpha of 2 becomes 1.
TEST(ColorTests, FactoriesClampIntoTheUnitInterval) {
    EXPECT_EQ(Color::rgb(1.5, -0.2, 0.5, 2), Color::rgb(1, 0, 0.5, 1));
    // A NaN component is treated as 0, so a NaN red with zero green and blue is plain black.
    EXPECT_EQ(Color::rgb(std::nan(""), 0, 0, 1), Color::black());
    EXPECT_EQ(Color::red().withAlphaComponent(7), Color::red());
    EXPECT_EQ(Color::red().withAlphaComponent(0.25).alphaComponent(), 0.25);
}

// The expected values follow the usual max/min HSB formula. For orange (1, 0.5, 0), max 1 and min
// 0 give hue 60° × 0.5 = 30°. For brown (0.6, 0.4, 0.2), the delta of 0.4 gives saturation 0.4 /
// 0.6 = 2/3 and brightness 0.6.
TEST(ColorTests, HueOfKnownColours) {
    struct Case {
        const char* name;
        Color color;
        HSBA expected;
    };
    const Case cases[] = {
        {"red", Color::red(), {0, 1, 1, 1}},
        {"green", Color::green(), {1.0 / 3.0, 1, 1, 1}},
        {"blue", Color::blue(), {2.0 / 3.0, 1, 1, 1}},
        {"orange", Color::orange(), {30.0 / 360.0, 1, 1, 1}},
        {"purple", Color::purple(), {300.0 / 360.0, 1, 0.5, 1}},
        {"brown", Color::brown(), {30.0 / 360.0, 2.0 / 3.0, 0.6, 1}},
        // Greys have no hue: hue and saturation report 0.
        {"gray", Color::gray(), {0, 0, 0.5, 1}},
        {"black", Color::black(), {0, 0, 0, 1}},
        {"clear", Color::clear(), {0, 0, 0, 0}},
        {"white", Color::white(1, 0.3), {0, 0, 1, 0.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hsba = c.color.getHue();
        // getHue returns an optional; every colour listed here must yield a value, including clear
        // and the greys.
        ASSERT_TRUE(hsba.has_value());
        EXPECT_NEAR(hsba->hue, c.expected.hue, 1e-12);
        EXPECT_NEAR(hsba->saturation, c.expected.saturation, 1e-12);
        EXPECT_NEAR(hsba->brightness, c.expected.brightness, 1e-12);
        EXPECT_NEAR(hsba->alpha, c.expected.alpha, 1e-12);
    }
}

TEST(ColorTests, HsbRoundTrips) {
    const Color colours[] = {Color::rgb(0.2, 0.4, 0.9), Color::rgb(0.9, 0.1, 0.3, 0.5), Color::rgb(0.5, 0.75, 0.25),
                             Color::rgb(0.01, 0.02, 0.0), Color::cyan(), Color::magenta(), Color::yellow()};
    for (const Color& colour : colours) {
        // The optional is dereferenced unchecked because each colour in this list is one for which
        // getHue has a value.
        const HSBA hsba = *colour.getHue();
        const Color back = Color::fromHSB(hsba.hue, hsba.saturation, hsba.brightness, hsba.alpha);
        EXPECT_NEAR(back.redComponent(), colour.redComponent(), 1e-12);
        EXPECT_NEAR(back.greenComponent(), colour.greenComponent(), 1e-12);
        EXPECT_NEAR(back.blueComponent(), colour.blueComponent(), 1e-12);
        // Alpha passes through HSB untouched, so it is compared exactly while the colour channels
        // allow 1e-12.
        EXPECT_EQ(back.alphaComponent(), colour.alphaComponent());
    }
    // Every sector of the hue circle, back through getHue.
    for (int step = 0; step < 24; ++step) {
        // 24 steps of 1/24 (15°) put four samples in each 60° sector, so every branch of the
        // sector selection is exercised.
        const double hue = step / 24.0;
        const HSBA hsba = *Color::fromHSB(hue, 0.8, 0.6).getHue();
        EXPECT_NEAR(hsba.hue, hue, 1e-12) << "hue " << hue;
        EXPECT_NEAR(hsba.saturation, 0.8, 1e-12);
        EXPECT_NEAR(hsba.brightness, 0.6, 1e-12);
    }
}

TEST(ColorTests, FromHsbClampsItsInputs) {
    // Hue is clamped, not wrapped: -0.5 gives the same red as hue 0 rather than the cyan that 0.5
    // would give. Saturation 2, brightness 3 and alpha 4 each clamp to 1.
    EXPECT_EQ(Color::fromHSB(-0.5, 2, 3, 4), Color::rgb(1, 0, 0, 1));
    // Hue 1 and beyond are the same red as hue 0.
    EXPECT_EQ(Color::fromHSB(1.7, 1, 1), Color::red());
    // Saturation clamped to 0 leaves a grey at the given brightness, here 0.5, which equals
    // gray().
    EXPECT_EQ(Color::fromHSB(0.5, -1, 0.5), Color::gray());
    EXPECT_EQ(Color::fromHSB(0.5, 1, -1), Color::black());
}

TEST(ColorTests, ByteEncodingRoundTripsExactly) {
    const Color colours[] = {Color::red(), Color::clear(), Color::rgb(0.1, 0.2, 0.3, 0.4),
                             Color::rgb(1.0 / 3.0, 2.0 / 7.0, 0.999999999, 1e-300)};
    for (const Color& colour : colours) {
        const foundation::Data bytes = colour.encode();
        // 37 bytes = 4 magic bytes, 1 version byte, then four 8-byte doubles for red, green, blue
        // and alpha.
        ASSERT_EQ(bytes.size(), 37U);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "VCLR");
        EXPECT_EQ(bytes[4], 1);
        EXPECT_EQ(Color::decode(bytes), colour);
    }
    // Red's first component is 1.0, little-endian: 00 ... 00 F0 3F.
    const foundation::Data red = Color::red().encode();
    // Red's double occupies bytes 5…12, so its two highest bytes sit at offsets 11 and 12.
    EXPECT_EQ(red[11], 0xF0);
    EXPECT_EQ(red[12], 0x3F);
}

TEST(ColorTests, DecodingRejectsBytesOfAnyOtherShape) {
    const foundation::Data good = Color::rgb(0.1, 0.2, 0.3, 0.4).encode();
    // Overwrites component k's double, which starts at byte 5 + 8k, writing the low byte first to
    // match the encoding's little-endian order.
    const auto withDouble = [&](std::size_t component, double value) {
        foundation::Data bytes = good;
        const auto bits = std::bit_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) {
            bytes[5 + component * 8 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
        }
        return bytes;
    };
    foundation::Data wrongMagic = good;
    wrongMagic[0] = 'X';
    foundation::Data wrongVersion = good;
    wrongVersion[4] = 2;
    foundation::Data longer = good;
    longer.push_back(0);
    // decode rejects each of these, unlike the clamping factories. The cases are empty input, one
    // byte short, one byte extra, wrong magic, an unknown version, NaN, infinity, and values above
    // 1 or below 0.
    const foundation::Data cases[] = {
        {},
        foundation::Data(good.begin(), good.end() - 1),
        longer,
        wrongMagic,
        wrongVersion,
        withDouble(0, std::numeric_limits<double>::quiet_NaN()),
        withDouble(1, std::numeric_limits<double>::infinity()),
        withDouble(2, 1.5),
        withDouble(3, -0.25),
    };
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        EXPECT_FALSE(Color::decode(cases[index]).has_value()) << "case " << index;
    }
}

TEST(ColorTests, Argb32IsPremultipliedAndReadsBack) {
    EXPECT_EQ(Color::red().toARGB32(), 0xFFFF0000u);
    // White at half alpha premultiplies each channel to 0.5 × 255 = 127.5, which packs as 0x80,
    // the same byte as the alpha.
    EXPECT_EQ(Color::rgb(1, 1, 1, 0.5).toARGB32(), 0x80808080u);
    // With alpha 0, premultiplication zeroes every channel whatever the colour was.
    EXPECT_EQ(Color::rgb(0.2, 0.6, 1.0, 0).toARGB32(), 0u);
    // Packing through 8-bit premultiplied channels loses precision (0.2 × 0.5 × 255 = 25.5), so
    // the values read back are only compared within 0.01.
    const Color back = Color::fromARGB32(Color::rgb(0.2, 0.6, 1.0, 0.5).toARGB32());
    EXPECT_NEAR(back.redComponent(), 0.2, 0.01);
    EXPECT_NEAR(back.greenComponent(), 0.6, 0.01);
    EXPECT_NEAR(back.blueComponent(), 1.0, 0.01);
    EXPECT_NEAR(back.alphaComponent(), 0.5, 0.01);
    EXPECT_EQ(Color::fromARGB32(0), Color::clear());
}

} // namespace
