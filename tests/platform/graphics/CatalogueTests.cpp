/*
 * Checks the two shared catalogues: SymbolCatalogue, which renders named symbols tinted to a
 * colour at a given size, weight and scale, and ImageAssetCatalogue, which loads registered
 * pictures from files under a root directory. Symbol tests count opaque pixels by colour to judge
 * tint and stroke weight, compare image identities to see caching, and expect nothing for
 * near-miss names. Asset tests point the shared root at a temporary folder through AssetRoot and
 * write PNG bytes there. They check decoding, refusal of non-picture files, reuse of a decoded
 * picture, and reaction when the file is rewritten or removed. Both catalogues are shared
 * singletons, so any state a test changes is put back when it finishes.
 */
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

// The full symbol list. The first test requires names() to have exactly this many entries, so a
// symbol added to the catalogue must also be added here.
const char* const weatherSymbols[] = {
    "sun.max", "moon.stars", "cloud.sun", "cloud.moon", "cloud", "cloud.rain", "cloud.heavyrain", "cloud.drizzle",
    "cloud.bolt", "cloud.bolt.rain", "cloud.snow", "cloud.sleet", "cloud.hail", "cloud.fog", "wind", "snowflake",
    "sunrise", "sunset", "thermometer", "humidity", "drop", "location", "magnifyingglass", "camera", "photo", "rectangle.stack",
    "square.and.arrow.up", "xmark", "checkmark", "bird", "f.square", "envelope", "doc.on.doc",
    "square.and.arrow.down", "safari", "moonphase.new.moon", "moonphase.waxing.crescent",
    "moonphase.first.quarter", "moonphase.waxing.gibbous", "moonphase.full.moon", "moonphase.waning.gibbous",
    "moonphase.last.quarter", "moonphase.waning.crescent", "star", "star.fill",
};

// Counts the mostly opaque pixels: those of the tint's colour and those of any other.
struct TintCount {
    int tinted = 0;
    int foreign = 0;
};

// Skips pixels under half alpha, such as background and antialiased rims. Each remaining pixel
// counts as tinted only if all three channels are within 0.05 of the tint.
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
            // The conditional picks which counter is incremented.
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
        // Point size 20 at scale 3 is expected to give a 72-pixel, 24-point image.
        const auto image = symbols.image(name, 20, std::nullopt, tint, 3);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->pixelWidth(), 72) << name;
        EXPECT_EQ(image->size(), (gfx::Size{24, 24})) << name;
        const auto count = countTint(*image, tint);
        // At least a twentieth of the pixels (259 of 5184) must carry the tint, and no opaque
        // pixel may carry any other colour.
        EXPECT_GT(count.tinted, 72 * 72 / 20) << name;
        EXPECT_EQ(count.foreign, 0) << name;
        EXPECT_TRUE(symbols.pathData(name).has_value()) << name;
    }
    EXPECT_EQ(symbols.names().size(), std::size(weatherSymbols));
}

TEST(SymbolCatalogue, UnknownNamesGiveNothing) {
    auto& symbols = SymbolCatalogue::shared();
    // Near misses: empty, a shorter prefix, an extra suffix, other spellings, a path-like name and
    // upper case. None of them may resolve.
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
    // Size 40 at scale 2 is expected to give 96 pixels. The centre is pixel 48, and 16 pixels
    // above it lies on the sun's ring.
    EXPECT_EQ(sun->pixelWidth(), 96);
    EXPECT_EQ(sun->alphaAt(48, 48 - 16), 1.0);
    EXPECT_EQ(sun->alphaAt(2, 2), 0.0);
    EXPECT_EQ(sun->alphaAt(48, 48), 0.0); // the ring is hollow

    const auto regular = countTint(*symbols.image("xmark", 40, FontWeight::regular, Color::black(), 2), Color::black());
    const auto light = countTint(*symbols.image("xmark", 40, FontWeight::light, Color::black(), 2), Color::black());
    const auto black = countTint(*symbols.image("xmark", 40, FontWeight::black, Color::black(), 2), Color::black());
    // Light is expected to draw exactly as many tinted pixels as regular, while black must exceed
    // regular by half.
    EXPECT_EQ(light.tinted, regular.tinted);
    EXPECT_GT(black.tinted, regular.tinted * 3 / 2);
}

TEST(SymbolCatalogue, CachesRenderedImagesByNameSizeAndTint) {
    auto& symbols = SymbolCatalogue::shared();
    const auto first = symbols.image("cloud.rain", 17, std::nullopt, Color::white(), 3);
    const auto again = symbols.image("cloud.rain", 17, std::nullopt, Color::white(), 3);
    const auto red = symbols.image("cloud.rain", 17, std::nullopt, Color::red(), 3);
    ASSERT_TRUE(first && again && red);
    // Equal identity means the second request returned the cached image. A different tint gives a
    // new image with the same coverage.
    EXPECT_EQ(first->identity(), again->identity());
    EXPECT_NE(red->identity(), first->identity());
    EXPECT_EQ(red->pixelAt(red->pixelWidth() / 2, red->pixelHeight() / 3).alphaComponent(),
              first->pixelAt(first->pixelWidth() / 2, first->pixelHeight() / 3).alphaComponent());
    // Size 0 still gives an image, but an empty one.
    EXPECT_TRUE(symbols.image("cloud.rain", 0, std::nullopt, Color::white(), 3)->isEmpty());
}

namespace {

// Points the shared asset catalogue at another folder for one test.
class AssetRoot {
public:
    // Records the current root before replacing it. The destructor puts it back even when an
    // ASSERT leaves the test early, and copying is disabled so this happens only once.
    explicit AssetRoot(std::filesystem::path root) : previous_(ImageAssetCatalogue::shared().rootDirectory()) {
        ImageAssetCatalogue::shared().setRootDirectory(std::move(root));
    }
    ~AssetRoot() { ImageAssetCatalogue::shared().setRootDirectory(previous_); }
    AssetRoot(const AssetRoot&) = delete;
    AssetRoot& operator=(const AssetRoot&) = delete;

private:
    std::filesystem::path previous_;
};

void writeBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so it is closed and the bytes are flushed before the next
    // statement reads the file.
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace

TEST(ImageAssetCatalogue, LoadsEveryRegisteredPictureAtItsSizeAndScale) {
    const auto& catalogue = ImageAssetCatalogue::shared();
    // Every registry entry must decode with its declared pixel size and scale.
    for (const auto& asset : ImageAssetCatalogue::registry()) {
        const auto image = catalogue.image(asset.name);
        ASSERT_TRUE(image) << asset.name;
        EXPECT_EQ(image->pixelWidth(), asset.pixelWidth) << asset.name;
        EXPECT_EQ(image->pixelHeight(), asset.pixelHeight) << asset.name;
        EXPECT_EQ(image->scale(), asset.scale) << asset.name;
    }
    for (const char* name : {"bg1clear", "bgselect3", "dashboardPolygon", "NumbrushIcon", "iconCapture", "tstorm1"}) {
        EXPECT_TRUE(ImageAssetCatalogue::asset(name)) << name;
    }
}

TEST(ImageAssetCatalogue, NamesThatAreNotRegisteredGiveNothing) {
    const auto& catalogue = ImageAssetCatalogue::shared();
    // Case changes, trailing space, extensions, folder prefixes and parent-directory names all
    // fail. Only the bare registered name resolves.
    for (const char* name : {"", "bg4clear", "Bg1clear", "bg1clear ", "bg1clear.jpg", "images/bg1clear.jpg",
                             "../etc/passwd", "/etc/passwd", "icons/clear", "..", "bg1clear/../bg2clear"}) {
        EXPECT_FALSE(catalogue.image(name)) << name;
        EXPECT_FALSE(ImageAssetCatalogue::asset(name)) << name;
    }
}

TEST(ImageAssetCatalogue, ReadsFromTheRootItIsGivenAndRejectsFilesThatAreNoPicture) {
    testing_support::TemporaryDirectory folder;
    AssetRoot root(folder.path());
    auto& catalogue = ImageAssetCatalogue::shared();
    EXPECT_EQ(catalogue.rootDirectory(), folder.path());
    EXPECT_FALSE(catalogue.image("clear")) << "nothing there yet";

    const auto picture = gfx::Image::filled({4, 2}, 3, Color::red());
    const auto png = picture.pngData();
    ASSERT_TRUE(png);
    // The name "clear" is looked up in images/icons/clear.png under the new root. The 4x2-point
    // picture at scale 3 is 12 pixels wide.
    writeBytes(folder.path() / "images/icons/clear.png", std::string_view(reinterpret_cast<const char*>(png->data()), png->size()));
    const auto loaded = catalogue.image("clear");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pixelWidth(), 12);
    EXPECT_EQ(loaded->scale(), 3.0);
    EXPECT_EQ(loaded->pixelAt(1, 1), Color::red());

    // Bytes that do not decode give nothing.
    writeBytes(folder.path() / "images/icons/fog.png", "not a picture");
    EXPECT_FALSE(catalogue.image("fog"));
}

TEST(ImageAssetCatalogue, KeepsSmallPicturesDecodedUntilTheirFileChanges) {
    testing_support::TemporaryDirectory folder;
    AssetRoot root(folder.path());
    auto& catalogue = ImageAssetCatalogue::shared();
    // Overwrites the same file each call. The ASSERT only returns from the lambda.
    const auto writePicture = [&](gfx::Size size, Color color) {
        const auto png = gfx::Image::filled(size, 1, color).pngData();
        ASSERT_TRUE(png);
        writeBytes(folder.path() / "images/icons/clear.png",
                   std::string_view(reinterpret_cast<const char*>(png->data()), png->size()));
    };
    writePicture({4, 2}, Color::red());
    const auto first = catalogue.image("clear");
    const auto again = catalogue.image("clear");
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->identity(), again->identity()) << "a kept picture is handed out again, not decoded anew";

    // The rewritten file, with a different size and colour, must produce a freshly decoded image.
    writePicture({2, 2}, Color::blue());
    const auto rewritten = catalogue.image("clear");
    ASSERT_TRUE(rewritten);
    EXPECT_NE(rewritten->identity(), first->identity());
    EXPECT_EQ(rewritten->pixelAt(1, 1), Color::blue());

    // A picture decoded earlier is not handed out once its file is gone.
    std::filesystem::remove(folder.path() / "images/icons/clear.png");
    EXPECT_FALSE(catalogue.image("clear")) << "a picture whose file went is no longer shown";
}
