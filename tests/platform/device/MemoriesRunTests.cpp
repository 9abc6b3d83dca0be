#include <cmath>
#include <fstream>

#include "ProgramRun.h"

namespace {

using program_run::ProductScreen;
using program_run::VayunaRun;

bool isWhite(gfx::Color c) { return c.redComponent() > 0.9 && c.greenComponent() > 0.9 && c.blueComponent() > 0.9; }
bool isDark(gfx::Color c) { return c.redComponent() < 0.2 && c.greenComponent() < 0.2 && c.blueComponent() < 0.25; }
double light(gfx::Color c) { return c.redComponent() + c.greenComponent() + c.blueComponent(); }

// The memories button, the bars' "Done" and export button, the share sheet's "Cancel", in points on the
// small phone.
TEST_F(VayunaRun, TheMemoriesScreenExplainsItselfSharesAndClosesOnAScript) {
    std::ofstream(file("memories.txt")) << "wait 2\n"
                                        << "tap 124 52\nwait 0.6\nsnapshot " << file("open.png") << "\n"
                                        << "wait 1\nsnapshot " << file("alert.png") << "\n"
                                        << "wait 3.5\nsnapshot " << file("closed.png") << "\n"
                                        << "tap 348 42\nwait 0.6\nsnapshot " << file("export.png") << "\n"
                                        << "tap 187 404\nwait 0.6\nsnapshot " << file("cancelled.png") << "\n"
                                        << "tap 38 42\nwait 1\nsnapshot " << file("end.png") << "\n";
    ASSERT_EQ(run(VAYUNA_PROGRAM, {"--device", "phone-small", "--home", folder.path().string(), "--location",
                                   "34.05,-118.24", "--weather", "sample", "--script", file("memories.txt")}),
              0);

    // Over the blurred pages: the black bars with their items, no card, no alert yet.
    const auto open = screen("open.png");
    EXPECT_TRUE(isDark(open.at(187, 110 / 2))) << "the navigation bar";
    EXPECT_TRUE(isDark(open.at(187, 640))) << "the toolbar";
    EXPECT_GT(open.at(187, 320).blueComponent(), open.at(187, 320).redComponent()) << "the blurred sky";
    EXPECT_FALSE(isWhite(open.at(187, 320)));

    // The explanation over the middle of the screen, the rest dimmed; then gone, and the dimming with it.
    const auto alert = screen("alert.png");
    EXPECT_TRUE(isWhite(alert.at(187, 318))) << "the alert box";
    EXPECT_LT(light(alert.at(187, 200)), light(open.at(187, 200)) - 0.1);
    const auto closed = screen("closed.png");
    EXPECT_FALSE(isWhite(closed.at(187, 318)));
    EXPECT_NEAR(light(closed.at(187, 200)), light(open.at(187, 200)), 0.03);

    // The export menu, then cancelled.
    EXPECT_TRUE(isWhite(screen("export.png").at(187, 268))) << "the share menu";
    EXPECT_NEAR(light(screen("cancelled.png").at(187, 268)), light(open.at(187, 268)), 0.03);

    // "Done" fades the screen out and closes it: the main page again.
    const auto end = screen("end.png");
    EXPECT_EQ(end.currentDot(), 1);
    EXPECT_GT(end.whiteInk(215, 260, 340, 330), 1000) << "the temperature";
}

} // namespace
