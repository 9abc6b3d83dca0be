#include "ProgramRun.h"

#include <fstream>

#include "support/LoopbackServer.h"

namespace {

using program_run::VayunaRun;

// The device at Berlin and the forecast service on loopback: open the city search, type "Zür", take the
// first completion, and the main page shows the weather asked for Zürich under its name.
TEST_F(VayunaRun, AChosenCompletionBringsThatCitysWeatherToTheMainPage) {
    testing_support::LoopbackServer server("open-meteo");
    server.respondByParameter({{"current", "current.json"},
                               {"minutely_15", "minutely.json"},
                               {"hourly", "hourly.json"},
                               {"daily", "daily.json"}});
    // On the small phone: "Change City" at the panel's top right, the city field below the top row,
    // the first completion under it.
    std::ofstream(file("city.txt")) << "wait 2\nsnapshot " << file("before.png") << "\n"
                                    << "tap 308 47\nwait 1\n"
                                    << "tap 150 114\ntype Zür\nwait 1\nsnapshot " << file("typed.png") << "\n"
                                    << "tap 150 160\nwait 3\nsnapshot " << file("after.png") << "\n";
    ASSERT_EQ(run(VAYUNA_PROGRAM, {"--device", "phone-small", "--home", folder.path().string(), "--location",
                                   "52.52,13.42", "--weather-endpoint", server.baseURL(), "--script", file("city.txt")}),
              0);

    // The completions list white names over the field's width, five rows of 36 points.
    const auto typed = screen("typed.png");
    EXPECT_GT(typed.whiteInk(30, 145, 340, 175), 300) << "the first completion";
    EXPECT_GT(typed.whiteInk(30, 290, 340, 320), 300) << "the fifth";

    const auto before = screen("before.png");
    const auto after = screen("after.png");
    EXPECT_EQ(after.currentDot(), 1) << "back on the main page";
    EXPECT_GT(after.whiteInk(215, 260, 340, 330), 1000) << "the temperature";
    // The place's name under the condition picture: "Zürich" where "Berlin" was.
    EXPECT_NE(after.whiteInk(40, 560, 160, 590), before.whiteInk(40, 560, 160, 590));

    std::vector<std::string> latitudes;
    for (const auto& request : server.requests()) {
        latitudes.push_back(request.params.find("latitude")->second);
    }
    ASSERT_FALSE(latitudes.empty());
    EXPECT_EQ(latitudes.front(), "52.52") << "the device's place first";
    EXPECT_EQ(latitudes.back().substr(0, 5), "47.36") << "then Zürich's";
}

} // namespace
