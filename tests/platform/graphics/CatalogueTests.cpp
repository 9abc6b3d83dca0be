#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "graphics/ImageAssetCatalogue.h"
#include "graphics/SymbolCatalogue.h"
#include "support/TestEnvironment.h"

using gfx::Color;
using gfx::FontWeight;
using gfx::ImageAssetCatalogue;
using gfx::SymbolCatalogue;

namespace {

const char* const weatherSymbols[] = {
    "sun.max", "moon.stars", "cloud.sun", "cloud.moon", "cloud", "cloud.rain", "cloud.heavyrain", "cloud.drizzle",
    "cloud.bolt", "cloud.bolt.rain", "cloud.snow", "cloud.sleet", "cloud.hail", "cloud.fog", "wind", "snowflake",
    "sunrise", "sunset", "thermometer", "humidity", "drop", "location", "magnifyingglass", "camera", "photo",
    "square.and.arrow.up", "xmark", "checkmark", "moonphase.new.moon", "moonphase.waxing.crescent",
    "moonphase.first.quarter", "moonphase.waxing.gibbous", "moonphase.full.moon", "moonphase.waning.gibbous",
    "moonphase.last.quarter", "moonphase.waning.crescent",
};

// Counts the mostly opaque pixels: those of the tint's colour and those of any other.
struct TintCount {
    int tinted = 0;
    int foreign = 0;
};

TintCount countTint(const gfx::Image& image, Color tint) {
    TintCount count;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            const Color pixel = image.pixelAt(x, y);
            if (pixel.alphaComponent() < 0.5) {
                continue;
            }
            const bool close = std::abs(pixel.redComponent() - tint.redComponent()) < 0.05 &&
                               std::abs(pixel.greenComponent() - tint.greenComponent()) < 0.05 &&
                               std::abs(pixel.blueComponent() - tint.blueComponent()) < 0.05;
            ++(close ? count.tinted : count.foreign);
        }
    }
    return count;
}

} // namespace

TEST(SymbolCatalogue, EveryWeatherSymbolDrawsInItsTint) {
    const Color tint = Color::rgb(0.2, 0.6, 0.9);
    auto& symbols = SymbolCatalogue::shared();
    for (const char* name : weatherSymbols) {
        const auto image = symbols.image(name, 20, std::nullopt, tint, 3);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->pixelWidth(), 72) << name;
        EXPECT_EQ(image->size(), (gfx::Size{24, 24})) << name;
        const auto count = countTint(*image, tint);
        EXPECT_GT(count.tinted, 72 * 72 / 20) << name;
        EXPECT_EQ(count.foreign, 0) << name;
        EXPECT_TRUE(symbols.pathData(name).has_value()) << name;
    }
    EXPECT_EQ(symbols.names().size(), std::size(weatherSymbols));
}

TEST(SymbolCatalogue, UnknownNamesGiveNothing) {
    auto& symbols = SymbolCatalogue::shared();
    for (const char* name : {"", "sun", "sun.max.fill", "weather-sunny", "../sun.max", "SUN.MAX"}) {
        EXPECT_FALSE(symbols.image(name, 17, std::nullopt, Color::white(), 2)) << name;
        EXPECT_FALSE(symbols.contains(name)) << name;
        EXPECT_FALSE(symbols.size(name, 17)) << name;
    }
}

TEST(SymbolCatalogue, DrawsTheShapeWhereItsPathIsAndThickensForHeavyWeights) {
    auto& symbols = SymbolCatalogue::shared();
    // The sun's disc covers the centre of its view box and leaves the corners clear.
    const auto sun = symbols.image("sun.max", 40, std::nullopt, Color::white(), 2);
    ASSERT_TRUE(sun);
    EXPECT_EQ(sun->pixelWidth(), 96);
    EXPECT_EQ(sun->alphaAt(48, 48 - 16), 1.0);
    EXPECT_EQ(sun->alphaAt(2, 2), 0.0);
    EXPECT_EQ(sun->alphaAt(48, 48), 0.0); // the ring is hollow

    const auto regular = countTint(*symbols.image("xmark", 40, FontWeight::regular, Color::black(), 2), Color::black());
    const auto light = countTint(*symbols.image("xmark", 40, FontWeight::light, Color::black(), 2), Color::black());
    const auto black = countTint(*symbols.image("xmark", 40, FontWeight::black, Color::black(), 2), Color::black());
    EXPECT_EQ(light.tinted, regular.tinted);
    EXPECT_GT(black.tinted, regular.tinted * 3 / 2);
}

TEST(SymbolCatalogue, CachesRenderedImagesByNameSizeAndTint) {
    auto& symbols = SymbolCatalogue::shared();
    const auto first = symbols.image("cloud.rain", 17, std::nullopt, Color::white(), 3);
    const auto again = symbols.image("cloud.rain", 17, std::nullopt, Color::white(), 3);
    const auto red = symbols.image("cloud.rain", 17, std::nullopt, Color::red(), 3);
    ASSERT_TRUE(first && again && red);
    EXPECT_EQ(first->identity(), again->identity());
    EXPECT_NE(red->identity(), first->identity());
    EXPECT_EQ(red->pixelAt(red->pixelWidth() / 2, red->pixelHeight() / 3).alphaComponent(),
              first->pixelAt(first->pixelWidth() / 2, first->pixelHeight() / 3).alphaComponent());
    EXPECT_TRUE(symbols.image("cloud.rain", 0, std::nullopt, Color::white(), 3)->isEmpty());
}
