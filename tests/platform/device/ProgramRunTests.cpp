#include "ProgramRun.h"

#include <fstream>

#include "support/LoopbackServer.h"

namespace {

using program_run::ProgramRun;
using program_run::VayunaRun;
using program_run::readPng;

// The demo's pager on the small phone (2x): green in the middle, blue after it, red before it.
TEST_F(ProgramRun, TheDemoPagerSwipesThroughItsPagesOnAScript) {
    std::ofstream(file("swipes.txt")) << "snapshot " << file("first.png") << "\n"
                                      << "swipe left\nwait 1\n"
                                      << "snapshot " << file("second.png") << "\n"
                                      << "swipe left\nwait 1\n"
                                      << "snapshot " << file("still.png") << "\n"
                                      << "swipe right\nwait 1\nswipe right\nwait 1\n";
    ASSERT_EQ(run(VAYUNA_PLATFORM_DEMO, {"--device", "phone-small", "--home", folder.path().string(), "--script",
                                         file("swipes.txt"), "--snapshot", file("end.png")}),
              0);

    struct Expected {
        const char* snapshot;
        gfx::Color page;
    };
    const gfx::Color green = gfx::Color::rgb(0.3, 0.7, 0.4);
    const gfx::Color blue = gfx::Color::rgb(0.3, 0.4, 0.9);
    const gfx::Color red = gfx::Color::rgb(0.9, 0.3, 0.3);
    for (const auto& [name, page] : {Expected{"first.png", green}, Expected{"second.png", blue},
                                     Expected{"still.png", blue}, Expected{"end.png", red}}) {
        SCOPED_TRACE(name);
        const gfx::Image screen = readPng(file(name), 2);
        ASSERT_EQ(screen.pixelWidth(), 750);
        ASSERT_EQ(screen.pixelHeight(), 1334);
        // Both edges, clear of the controls, the status bar and the page dots: one whole page shows.
        for (const int x : {4, 370}) {
            const gfx::Color pixel = screen.pixelAt(2 * x, 2 * 400);
            EXPECT_NEAR(pixel.redComponent(), page.redComponent(), 0.01) << x;
            EXPECT_NEAR(pixel.greenComponent(), page.greenComponent(), 0.01) << x;
            EXPECT_NEAR(pixel.blueComponent(), page.blueComponent(), 0.01) << x;
        }
    }
}

// The forecast service on loopback, Berlin's recorded answers, the device at Berlin: the weather of
// the device's place on the three pages, asked for that place.
TEST_F(VayunaRun, ShowsTheWeatherOfTheDevicesPlaceOnTheThreePages) {
    testing_support::LoopbackServer server("open-meteo");
    server.respondByParameter({{"current", "current.json"},
                               {"minutely_15", "minutely.json"},
                               {"hourly", "hourly.json"},
                               {"daily", "daily.json"}});
    std::ofstream(file("swipes.txt")) << swipeScript();
    ASSERT_EQ(run(VAYUNA_PROGRAM, {"--device", "phone-small", "--home", folder.path().string(), "--location",
                                   "52.52,13.42", "--weather-endpoint", server.baseURL(), "--script",
                                   file("swipes.txt")}),
              0);
    expectTheThreePages();
    const auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    for (const auto& request : requests) {
        EXPECT_EQ(request.params.find("latitude")->second, "52.52");
    }
}

TEST_F(VayunaRun, RunsOfflineFromTheRecordedSample) {
    std::ofstream(file("swipes.txt")) << swipeScript();
    ASSERT_EQ(run(VAYUNA_PROGRAM, {"--device", "phone-small", "--home", folder.path().string(), "--location",
                                   "34.05,-118.24", "--weather", "sample", "--script", file("swipes.txt")}),
              0);
    expectTheThreePages();
    EXPECT_EQ(run(VAYUNA_PROGRAM, {"--device", "watch"}), 2);
}

// Without a display (and without a video driver chosen by hand) a window run says how to run headless
// and fails, rather than running on with nothing to show.
TEST_F(ProgramRun, VayunaWithoutADisplaySaysHowToRunHeadlessAndExitsWithOne) {
    testing_support::ScopedEnvironment noX("DISPLAY", nullptr);
    testing_support::ScopedEnvironment noWayland("WAYLAND_DISPLAY", nullptr);
    testing_support::ScopedEnvironment noDriver("SDL_VIDEODRIVER", nullptr);
    const auto errors = folder.path() / "errors.txt";
    EXPECT_EQ(program_run::run(VAYUNA_PROGRAM, {"--home", folder.path().string()}, folder.path(), errors), 1);
    const auto bytes = foundation::readFile(errors, 4096);
    ASSERT_TRUE(bytes);
    const std::string said(bytes->begin(), bytes->end());
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
    EXPECT_NE(said.find("--headless"), std::string::npos) << said;
}

} // namespace
