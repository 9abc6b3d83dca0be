#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "device/DeviceProfile.h"
#include "foundation/Result.h"

namespace device {

/// A position on the earth in degrees: latitude -90...90, longitude -180...180.
struct Coordinate {
    double latitude = 0.0;
    double longitude = 0.0;

    constexpr bool operator==(const Coordinate&) const = default;
};

/// Where the device's weather answers come from: the weather service, or the recorded sample answer
/// (`--weather sample`), which needs no network.
enum class WeatherSource { service, sample };

/// What the `vayuna` command line says about the simulated device. Values are as given: paths are not
/// resolved or checked for existence here (opening them is the host's job).
struct DeviceOptions {
    /// The profile (`--device NAME`).
    std::string deviceName = DeviceProfile::defaultProfile().name;
    /// The device's storage root (`--home DIR`); none keeps the XDG default.
    std::optional<std::filesystem::path> home;
    /// The device's position (`--location LAT,LON`); none means location access is denied.
    std::optional<Coordinate> location;
    /// The weather service's base URL (`--weather-endpoint URL`, http or https).
    std::optional<std::string> weatherEndpoint;
    /// `--weather sample`: answer weather queries from the recorded sample.
    WeatherSource weatherSource = WeatherSource::service;
    /// `--headless`: no window at all.
    bool headless = false;
    /// `--snapshot FILE`: a PNG of the screen once start-up settled (after the script, if any).
    std::optional<std::filesystem::path> snapshot;
    /// `--script FILE`: scripted input, see `Script`.
    std::optional<std::filesystem::path> script;
    /// `--window-scale 1|2`: window pixels per point of the window host.
    int windowScale = 1;

    /// The profile named by `deviceName` (the parser accepts only known names).
    const DeviceProfile& profile() const;
    /// Snapshots and scripts are headless runs even without `--headless`.
    bool runsHeadless() const { return headless || snapshot || script; }
};

/// The parsed command line: run the device, or print the usage.
struct CommandLine {
    enum class Action { run, help };
    Action action = Action::run;
    DeviceOptions options;
};

/// Parses the arguments after the program name. Every option is `--name VALUE` or `--name=VALUE`, given at
/// most once; anything else (an unknown option, a stray word, a missing or malformed value) is an error
/// whose text names the argument; so is `--weather sample` together with `--weather-endpoint`. `--help` (or `-h`) anywhere asks for the usage.
foundation::Result<CommandLine> parseCommandLine(std::span<const std::string_view> arguments);
/// The same over `main`'s `argc`/`argv` (argv[0] skipped).
foundation::Result<CommandLine> parseCommandLine(int argc, const char* const* argv);

/// The text `--help` prints, naming every profile.
std::string usageText(std::string_view programName);

} // namespace device
