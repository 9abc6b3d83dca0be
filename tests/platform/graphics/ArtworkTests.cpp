/*
 * Checks the artwork generator and the catalogue's images against each other. `run` spawns the
 * generator executable and returns its exit code, and `contents` reads a file's bytes so renders
 * can be compared exactly. The first test renders two assets twice each and requires both renders
 * to match each other and the catalogue's stored file. The other tests load images through the
 * shared catalogue and check size, opacity and brightness; `upperHalfLuminance` samples the top
 * half of a picture to judge brightness.
 */
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/ImageAssetCatalogue.h"
#include "support/TestEnvironment.h"

using gfx::ImageAssetCatalogue;

// Passed to posix_spawn so the generator inherits this process's environment.
extern char** environ;

namespace {

// The generator is built next to the pictures it draws.
std::filesystem::path generator() {
    return ImageAssetCatalogue::shared().rootDirectory() / "vayuna-artwork";
}

// Takes the arguments by value so `data()` yields the mutable `char*` that argv needs. `argv[0]`
// must be a path, since posix_spawn does no PATH search. Returns -1 if spawning fails or the child
// does not exit normally, for example when killed by a signal.
int run(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string contents(const std::filesystem::path& file) {
    std::error_code error;
    std::string bytes(std::filesystem::file_size(file, error), '\0');
    // Binary mode keeps the bytes unchanged, so two renders compare exactly.
    std::ifstream(file, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return error ? std::string() : bytes;
}

bool isBackground(const gfx::ImageAsset& asset) {
    return asset.name.starts_with("bg");
}

double luminance(gfx::Color color) {
    // Rec. 709 luma weights, applied to the components as stored. The weights sum to 1, so white
    // gives 1.0.
    return 0.2126 * color.redComponent() + 0.7152 * color.greenComponent() + 0.0722 * color.blueComponent();
}

// The mean luminance of the picture's upper half, where the forecast's white text sits.
double upperHalfLuminance(const gfx::Image& image) {
    double sum = 0;
    int count = 0;
    // Samples every 16th pixel both ways. For a 1290×2796 picture that is 88 rows by 81 columns,
    // or 7128 samples.
    for (int y = 0; y < image.pixelHeight() / 2; y += 16) {
        for (int x = 0; x < image.pixelWidth(); x += 16) {
            sum += luminance(image.pixelAt(x, y));
            ++count;
        }
    }
    return sum / count;
}

} // namespace

TEST(Artwork, DrawsTheSamePictureEveryTime) {
    testing_support::TemporaryDirectory folder;
    for (const char* name : {"bgtstorm", "NumbrushIcon"}) {
        const auto asset = ImageAssetCatalogue::asset(name);
        ASSERT_TRUE(asset);
        const auto first = folder.path() / "first", second = folder.path() / "second";
        // Both renders write into the same folder, and the names differ only in `first` or
        // `second`.
        ASSERT_EQ(run({generator().string(), "--render", name, first.string()}), 0) << name;
        ASSERT_EQ(run({generator().string(), "--render", name, second.string()}), 0) << name;
        const auto bytes = contents(first);
        EXPECT_GT(bytes.size(), 1000u) << name;
        EXPECT_EQ(bytes, contents(second)) << name;
        // The render must also equal the catalogue's stored file byte for byte.
        EXPECT_EQ(bytes, contents(ImageAssetCatalogue::shared().rootDirectory() / asset->file)) << name;
    }
    // A name that climbs out of the catalogue must fail. A spawn failure (-1) also passes this
    // check.
    EXPECT_NE(run({generator().string(), "--render", "../etc/passwd", (folder.path() / "x").string()}), 0);
}

TEST(Artwork, BackgroundsAreFullScreenOpaqueAndDarkEnoughForWhiteText) {
    int backgrounds = 0;
    for (const auto& asset : ImageAssetCatalogue::registry()) {
        if (!isBackground(asset)) {
            continue;
        }
        ++backgrounds;
        const auto image = ImageAssetCatalogue::shared().image(asset.name);
        ASSERT_TRUE(image) << asset.name;
        EXPECT_GE(image->pixelWidth(), 1290) << asset.name;
        EXPECT_GE(image->pixelHeight(), 2796) << asset.name;
        EXPECT_EQ(image->alphaAt(0, 0), 1.0) << asset.name;
        EXPECT_EQ(image->alphaAt(image->pixelWidth() - 1, image->pixelHeight() - 1), 1.0) << asset.name;
        // White text needs a dark enough backdrop, so the mean luma of the upper half must stay
        // below 0.72.
        EXPECT_LT(upperHalfLuminance(*image), 0.72) << asset.name;
    }
    // Every asset whose name starts with "bg" counts, and there must be exactly 20.
    EXPECT_EQ(backgrounds, 20);
}

TEST(Artwork, NightSkiesAreDarkerThanDaySkiesAndVariantsDiffer) {
    const auto load = [](const char* name) {
        auto image = ImageAssetCatalogue::shared().image(name);
        EXPECT_TRUE(image) << name;
        // A missing image becomes an empty one, so the failure is recorded and the comparisons
        // after it still run.
        return image.value_or(gfx::Image{});
    };
    EXPECT_LT(upperHalfLuminance(load("bg1clearnight")), upperHalfLuminance(load("bg1clear")) / 2);
    EXPECT_LT(upperHalfLuminance(load("bg2clearnight")), upperHalfLuminance(load("bg2clear")) / 2);
    EXPECT_LT(upperHalfLuminance(load("bgtstorm")), upperHalfLuminance(load("bglight_rain")));
    const auto one = load("bg2cleariPhone1"), two = load("bg2cleariPhone2");
    // x = 645 is the horizontal centre of a 1290-wide background.
    EXPECT_NE(one.pixelAt(645, 2400), two.pixelAt(645, 2400));
}

TEST(Artwork, IconsAndMasksAreShapesOnTransparency) {
    const auto& catalogue = ImageAssetCatalogue::shared();
    const auto polygon = catalogue.image("dashboardPolygon");
    ASSERT_TRUE(polygon);
    EXPECT_EQ(polygon->alphaAt(polygon->pixelWidth() / 2, polygon->pixelHeight() / 2), 1.0);
    // Opaque at y = 2 in the middle but clear at the corner (2, 2), so the shape comes to a point
    // at the top.
    EXPECT_EQ(polygon->alphaAt(polygon->pixelWidth() / 2, 2), 1.0) << "pointed top";
    EXPECT_EQ(polygon->alphaAt(2, 2), 0.0);
    EXPECT_EQ(polygon->alphaAt(2, polygon->pixelHeight() / 2), 0.0);

    for (const char* name : {"clear", "cloudy2", "overcast", "snow", "tstorm1", "iconCapture", "umbrella"}) {
        const auto image = catalogue.image(name);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image->alphaAt(0, 0), 0.0) << name;
        EXPECT_GT(image->alphaAt(image->pixelWidth() / 2, image->pixelHeight() / 2), 0.9) << name;
    }
    const auto icon = catalogue.image("NumbrushIcon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->alphaAt(icon->pixelWidth() / 2, icon->pixelHeight() / 2), 1.0);
    EXPECT_EQ(icon->alphaAt(0, 0), 0.0) << "rounded corners";
}
