#include <fstream>

#include <gtest/gtest.h>

#include "ProgramRun.h"

namespace {

using program_run::VayunaRun;

// The small phone's dashboard (375 points square, 146 points down): its "Rainy" caption, the
// change-image button at the top left, the temperature the panel covers, the menu's title.
constexpr double rainyCaption[] = {230, 462, 276, 482};
constexpr double changeImageIcon[] = {16, 36, 48, 68};
constexpr double temperature[] = {215, 260, 340, 330};
constexpr double menuTitle[] = {60, 8, 320, 30};

int ink(const program_run::ProductScreen& shown, const double (&box)[4]) {
    return shown.whiteInk(box[0], box[1], box[2], box[3]);
}

// Opens the dashboard from the change-image button, previews clear weather, confirms with the image
// menu's button and closes the dashboard with a tap beside it.
TEST_F(VayunaRun, TheDashboardOpensPreviewsAConditionAndClosesAfterTheConfirmation) {
    std::ofstream(file("dashboard.txt")) << "wait 2\ntap 32 52\nwait 1\nsnapshot " << file("open.png")
                                         << "\ntap 187 221\nwait 1\nsnapshot " << file("preview.png")
                                         << "\ntap 187 265\nwait 1\nsnapshot " << file("confirmed.png")
                                         << "\ntap 360 640\nwait 1\nsnapshot " << file("closed.png") << "\n";
    ASSERT_EQ(run(VAYUNA_PROGRAM, {"--device", "phone-small", "--home", folder.path().string(), "--location",
                                   "34.05,-118.24", "--weather", "sample", "--script", file("dashboard.txt")}),
              0);

    const auto open = screen("open.png");
    EXPECT_GT(ink(open, rainyCaption), 30) << "the conditions' captions";
    EXPECT_LT(ink(open, changeImageIcon), 5) << "the button faded out";
    EXPECT_LT(ink(open, temperature), 100) << "the panel covers the page";

    const auto preview = screen("preview.png");
    EXPECT_LT(ink(preview, rainyCaption), 5) << "the dashboard faded out";
    EXPECT_GT(ink(preview, menuTitle), 50) << "the image menu's title";

    EXPECT_GT(ink(screen("confirmed.png"), rainyCaption), 30) << "the dashboard back";

    const auto closed = screen("closed.png");
    EXPECT_LT(ink(closed, rainyCaption), 5);
    EXPECT_GT(ink(closed, changeImageIcon), 100) << "the button back";
    EXPECT_GT(ink(closed, temperature), 1000);
}

} // namespace
