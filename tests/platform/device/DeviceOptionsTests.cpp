/*
 * Checks how device::parseCommandLine reads the device host's command line, using tables of cases.
 * Each valid line must parse to the run action and then pass its own check on the options it
 * produced. Each invalid line must fail with an error whose description contains a given phrase.
 * Any help flag must switch the action to help, and the usage text must name every device profile
 * and each option.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/DeviceOptions.h"

namespace {

using device::CommandLine;
using device::DeviceOptions;

// Passes the argument list straight to the parser and returns its Result, which holds either a
// CommandLine or an error.
foundation::Result<CommandLine> parse(std::vector<std::string_view> arguments) {
    return device::parseCommandLine(arguments);
}

// Pairs a valid command line with a check on the parsed options; each check looks only at the
// fields its line sets.
struct ValidCase {
    std::vector<std::string_view> arguments;
    std::function<void(const DeviceOptions&)> check;
};

TEST(DeviceOptions, ValidCommandLines) {
    const ValidCase cases[] = {
        {{}, [](const DeviceOptions& o) {
             EXPECT_EQ(o.deviceName, "phone");
             EXPECT_FALSE(o.runsHeadless());
             EXPECT_FALSE(o.location);
             EXPECT_EQ(o.windowScale, 1);
             EXPECT_EQ(o.weatherSource, device::WeatherSource::service);
         }},
        {{"--device", "tablet"}, [](const DeviceOptions& o) { EXPECT_EQ(o.profile().name, "tablet"); }},
        {{"--device=phone-small"}, [](const DeviceOptions& o) { EXPECT_EQ(o.deviceName, "phone-small"); }},
        {{"--home", "/tmp/my device"}, [](const DeviceOptions& o) { EXPECT_EQ(*o.home, "/tmp/my device"); }},
        {{"--location", "48.85,2.35"},
         [](const DeviceOptions& o) { EXPECT_EQ(*o.location, (device::Coordinate{48.85, 2.35})); }},
        {{"--location=-90,180"}, [](const DeviceOptions& o) { EXPECT_EQ(*o.location, (device::Coordinate{-90, 180})); }},
        {{"--weather-endpoint", "http://127.0.0.1:8080"},
         [](const DeviceOptions& o) { EXPECT_EQ(*o.weatherEndpoint, "http://127.0.0.1:8080"); }},
        {{"--weather", "sample"},
         [](const DeviceOptions& o) { EXPECT_EQ(o.weatherSource, device::WeatherSource::sample); }},
        {{"--headless"}, [](const DeviceOptions& o) { EXPECT_TRUE(o.runsHeadless()); }},
        {{"--snapshot", "out.png"}, [](const DeviceOptions& o) {
             // A snapshot path alone makes the run headless, with no --headless needed.
             EXPECT_EQ(*o.snapshot, "out.png");
             EXPECT_TRUE(o.runsHeadless());
         }},
        {{"--script", "run.txt", "--snapshot", "end.png"},
         [](const DeviceOptions& o) { EXPECT_EQ(*o.script, "run.txt"); }},
        {{"--window-scale", "2"}, [](const DeviceOptions& o) { EXPECT_EQ(o.windowScale, 2); }},
    };
    for (const auto& c : cases) {
        // Names the case by its first argument, or "(none)" for the empty line, so a failure shows
        // which row broke.
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : std::string(c.arguments.front()));
        auto line = parse(c.arguments);
        // ASSERT ends this case on a failed parse, before line is dereferenced, and prints the
        // error's text.
        ASSERT_TRUE(line) << line.error()->localizedDescription();
        EXPECT_EQ(line->action, CommandLine::Action::run);
        c.check(line->options);
    }
}

struct InvalidCase {
    std::vector<std::string_view> arguments;
    // A substring the error's description must contain, not its whole text, so a row such as
    // "--location" only pins which option was blamed.
    const char* mentions;
};

TEST(DeviceOptions, InvalidCommandLinesSayWhatIsWrong) {
    // Rows cover latitude 91 and longitude -180.5 out of range, one or three coordinates, a
    // leading plus and a space before the comma, endpoints with another scheme, no host, a space,
    // or an empty fragment or query, a repeated option, and --weather=sample given together with
    // an endpoint.
    const InvalidCase cases[] = {
        {{"--bogus"}, "Unknown option \"--bogus\""},
        {{"--bogus=1"}, "Unknown option \"--bogus\""},
        {{"stray"}, "Unexpected argument \"stray\""},
        {{"--device", "watch"}, "Unknown device \"watch\""},
        {{"--device"}, "--device needs a value"},
        {{"--device", "phone", "--device", "tablet"}, "more than once"},
        {{"--location", "91,0"}, "--location"},
        {{"--location", "0,-180.5"}, "--location"},
        {{"--location", "48.8"}, "--location"},
        {{"--location", "nan,0"}, "--location"},
        {{"--location", "1,2,3"}, "--location"},
        {{"--location", "+1,2"}, "--location"},
        {{"--location", "1 ,2"}, "--location"},
        {{"--weather-endpoint", "ftp://x"}, "--weather-endpoint"},
        {{"--weather-endpoint", "https://"}, "--weather-endpoint"},
        {{"--weather-endpoint", "https://a b"}, "--weather-endpoint"},
        {{"--weather-endpoint", "https://a/#"}, "--weather-endpoint"},
        {{"--weather-endpoint", "https://a/?"}, "--weather-endpoint"},
        {{"--weather", "live"}, "--weather takes \"sample\""},
        {{"--weather=sample", "--weather-endpoint", "http://127.0.0.1:8080"}, "takes no --weather-endpoint"},
        {{"--home", ""}, "empty path"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--window-scale", "3"}, "--window-scale"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mentions);
        auto line = parse(c.arguments);
        ASSERT_FALSE(line);
        EXPECT_NE(line.error()->localizedDescription().find(c.mentions), std::string::npos)
            << line.error()->localizedDescription();
    }
}

TEST(DeviceOptions, HelpWinsAndListsEveryDevice) {
    // Help wins wherever it appears and whatever else is given, even after an unknown option, as
    // the second list shows.
    for (auto arguments : {std::vector<std::string_view>{"--help"}, {"--bogus", "-h"}, {"--device", "tablet", "--help"}}) {
        auto line = parse(arguments);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->action, CommandLine::Action::help);
    }
    const std::string usage = device::usageText("vayuna");
    for (const auto& profile : device::DeviceProfile::all()) {
        // Looking for the name with two spaces before it and one after it means "phone" only
        // matches its own row, not the start of "phone-small".
        EXPECT_NE(usage.find("  " + profile.name + " "), std::string::npos) << profile.name;
    }
    // "--weather " keeps its trailing space so that "--weather-endpoint" alone cannot satisfy it.
    for (const char* option : {"--device", "--home", "--location", "--weather-endpoint", "--weather ", "--headless", "--snapshot",
                               "--script", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

} // namespace
