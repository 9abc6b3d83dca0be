#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/AtomicFile.h"
#include "graphics/ImageContext.h"

#include "ProgramRun.h"

namespace {

using program_run::ProductScreen;
using program_run::VayunaRun;

// Where the editor's controls lie on the small phone, in points, with the menu shown over the main page
// (its centre at y 45, so its top 115 points above the screen).
constexpr double blurRowY = 68;
constexpr double brightnessRowY = 150;
constexpr double blurThumbAtZeroX = 35.5;
constexpr double brightnessThumbAtDefaultX = 218;
constexpr double albumButtonX = 145;
constexpr double buttonsRowY = 100;
// The picker: its first grid tile, then the filter step's "Done".
constexpr double firstTileX = 46;
constexpr double firstTileY = 110;
constexpr double filterDoneX = 345;
constexpr double filterDoneY = 42;
// A band of the background clear of the pages' texts and of the confirm button.
constexpr double bandY = 320;
constexpr double bandFromX = 2;
constexpr double bandToX = 110;

/// Red and blue stripes 10 pixels wide: sharp edges that any blur softens.
void writeStripes(const std::filesystem::path& path) {
    gfx::ImageContext context({300, 600});
    for (int x = 0; x < 300; x += 20) {
        context.canvas().fillRect({static_cast<double>(x), 0, 10, 600}, gfx::Color::rgb(1, 0.15, 0.15));
        context.canvas().fillRect({static_cast<double>(x + 10), 0, 10, 600}, gfx::Color::rgb(0.15, 0.15, 1));
    }
    const auto png = context.image().pngData();
    ASSERT_TRUE(png);
    ASSERT_TRUE(foundation::writeFileAtomically(path, *png));
}

/// How far red and blue swing against each other along the band: the stripes' contrast as shown.
double stripeContrast(const ProductScreen& screen) {
    double lowest = 1;
    double highest = -1;
    for (double x = bandFromX; x < bandToX; x += 0.5) {
        const gfx::Color pixel = screen.at(x, bandY);
        const double redOverBlue = pixel.redComponent() - pixel.blueComponent();
        lowest = std::min(lowest, redOverBlue);
        highest = std::max(highest, redOverBlue);
    }
    return highest - lowest;
}

/// The x of the brightest spot along a slider's row: its white thumb.
double thumbX(const ProductScreen& screen, double rowY) {
    double best = 0;
    double brightest = -1;
    for (double x = 20; x < 355; x += 0.5) {
        const gfx::Color pixel = screen.at(x, rowY);
        const double light = pixel.redComponent() + pixel.greenComponent() + pixel.blueComponent();
        if (light > brightest + 1e-9) {
            brightest = light;
            best = x;
        }
    }
    return best;
}

/// The Pictures folder the picker lists, for the runs of one test.
class PicturesFolder {
public:
    explicit PicturesFolder(const std::filesystem::path& path) {
        std::filesystem::create_directories(path);
        ::setenv("XDG_PICTURES_DIR", path.c_str(), 1);
    }
    ~PicturesFolder() { ::unsetenv("XDG_PICTURES_DIR"); }
    PicturesFolder(const PicturesFolder&) = delete;
    PicturesFolder& operator=(const PicturesFolder&) = delete;
};

class EditorRun : public VayunaRun {
protected:
    int runEditor(const std::string& script) {
        std::ofstream(file("script.txt")) << script;
        return run(VAYUNA_EDITOR_HOST, {"--device", "phone-small", "--home", (folder.path() / "home").string(),
                                        "--location", "34.05,-118.24", "--weather", "sample", "--script",
                                        file("script.txt")});
    }
    std::string snapshot(const char* name) const { return "snapshot " + file(name) + "\n"; }
    static std::string drag(double fromX, double toX, double y) {
        return "drag " + std::to_string(fromX) + " " + std::to_string(y) + " " + std::to_string(toX) + " " +
               std::to_string(y) + " 0.5\nwait 0.5\n";
    }
    static std::string tap(double x, double y) {
        return "tap " + std::to_string(x) + " " + std::to_string(y) + "\nwait 2\n";
    }
};

TEST_F(EditorRun, APickedPhotoShowsBlurredBehindThePagesAndTheSettingsSurviveARestart) {
    PicturesFolder pictures(folder.path() / "Pictures");
    writeStripes(folder.path() / "Pictures" / "stripes.png");

    ASSERT_EQ(runEditor("wait 2\n" + drag(brightnessThumbAtDefaultX, 120, brightnessRowY) +
                        tap(albumButtonX, buttonsRowY) + tap(firstTileX, firstTileY) + tap(filterDoneX, filterDoneY) +
                        snapshot("sharp.png") + drag(blurThumbAtZeroX, 300, blurRowY) + snapshot("blurred.png")),
              0);
    const auto sharp = screen("sharp.png");
    const auto blurred = screen("blurred.png");
    EXPECT_GT(stripeContrast(sharp), 0.3) << "the picked photo shows behind the main page";
    EXPECT_LT(stripeContrast(blurred), stripeContrast(sharp) * 0.6) << "and the blur slider softens it";
    EXPECT_GT(stripeContrast(blurred), 0.02) << "still the photo, not another picture";

    std::vector<std::string> pictureFiles;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "home" / "documents")) {
        pictureFiles.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(pictureFiles.size(), 1u);
    EXPECT_EQ(pictureFiles.front(), "Mainscreen_clear.png") << "the sample's current condition";

    ASSERT_EQ(runEditor("wait 2\n" + snapshot("restarted.png")), 0);
    const auto restarted = screen("restarted.png");
    EXPECT_NEAR(stripeContrast(restarted), stripeContrast(blurred), 0.05) << "the same photo, as blurred";
    EXPECT_NEAR(thumbX(restarted, blurRowY), thumbX(blurred, blurRowY), 1.0);
    EXPECT_NEAR(thumbX(restarted, brightnessRowY), thumbX(blurred, brightnessRowY), 1.0);
    EXPECT_LT(thumbX(restarted, brightnessRowY), brightnessThumbAtDefaultX - 50) << "the brightness was stored";
    for (double y : {bandY, 500.0}) {
        const gfx::Color dark = restarted.at(bandFromX, y);
        EXPECT_LT(std::max(dark.redComponent(), dark.blueComponent()), 0.75) << "darkened at y " << y;
    }
}

} // namespace
