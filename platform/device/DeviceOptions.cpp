/*
 * Turns the program's arguments into a CommandLine. A help flag anywhere short-circuits to the
 * help action. Otherwise each argument is matched by name, either against --headless or against a
 * table of value options. Each setter in the table checks its value, writes it into DeviceOptions
 * and returns null or an error. The first error ends the parse, and one rule across options is
 * checked at the end. The file also builds the usage text and resolves the chosen profile.
 */
#include "device/DeviceOptions.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "device/TextParsing.h"

namespace device {

namespace {

using foundation::ErrorPtr;

// Every option error shares the domain "device.options" and code 2; only the text, which names the
// argument, tells them apart.
ErrorPtr optionError(std::string text) {
    return foundation::SimpleError::make("device.options", 2, std::move(text));
}

// Splits at the first comma, and anything after it goes to the number parser as the longitude.
// Both numbers must be finite and in range: "48.1,11.6" gives latitude 48.1 and longitude 11.6,
// while "48.1" (no comma) and "91,0" give none.
std::optional<Coordinate> parseCoordinate(std::string_view text) {
    auto comma = text.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    auto latitude = detail::parseFiniteNumber(text.substr(0, comma));
    auto longitude = detail::parseFiniteNumber(text.substr(comma + 1));
    if (!latitude || !longitude || *latitude < -90 || *latitude > 90 || *longitude < -180 || *longitude > 180) {
        return std::nullopt;
    }
    return Coordinate{*latitude, *longitude};
}

// A base URL the weather client can be pointed at: http(s), a host, no spaces or control characters, and
// no query or fragment, which would swallow the path and query the client appends. The client checks the
// rest (user info, plain http only to loopback) when it is asked.
bool isEndpoint(std::string_view text) {
    std::string_view rest;
    if (text.starts_with("https://")) {
        // 8 and 7 are the lengths of the two scheme prefixes, so rest starts at the host.
        rest = text.substr(8);
    } else if (text.starts_with("http://")) {
        rest = text.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == ':' || rest.size() > 2048 ||
        rest.find_first_of("?#") != std::string_view::npos) {
        return false;
    }
    // Scans the whole text, scheme included: space, control bytes, DEL and every non-ASCII byte
    // are refused.
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f) {
            return false;
        }
    }
    return true;
}

using Apply = std::function<ErrorPtr(std::string_view value, DeviceOptions& options)>;

ErrorPtr setDevice(std::string_view value, DeviceOptions& options) {
    // Only names DeviceProfile::named knows are stored, which is what lets profile() expect a
    // match.
    if (!DeviceProfile::named(value)) {
        return optionError("Unknown device \"" + std::string(value) + "\"; see --help for the device names.");
    }
    options.deviceName = std::string(value);
    return nullptr;
}

ErrorPtr setLocation(std::string_view value, DeviceOptions& options) {
    auto coordinate = parseCoordinate(value);
    if (!coordinate) {
        return optionError("--location takes LAT,LON in degrees (latitude -90 to 90, longitude -180 to 180), "
                           "not \"" + std::string(value) + "\".");
    }
    options.location = coordinate;
    return nullptr;
}

ErrorPtr setEndpoint(std::string_view value, DeviceOptions& options) {
    if (!isEndpoint(value)) {
        return optionError("--weather-endpoint takes an http:// or https:// URL with a host.");
    }
    options.weatherEndpoint = std::string(value);
    return nullptr;
}

ErrorPtr setWeatherSource(std::string_view value, DeviceOptions& options) {
    if (value != "sample") {
        return optionError("--weather takes \"sample\", not \"" + std::string(value) + "\".");
    }
    options.weatherSource = WeatherSource::sample;
    return nullptr;
}

ErrorPtr setWindowScale(std::string_view value, DeviceOptions& options) {
    // Only the exact strings pass: "2.0" or " 2" is refused.
    if (value != "1" && value != "2") {
        return optionError("--window-scale takes 1 or 2, not \"" + std::string(value) + "\".");
    }
    options.windowScale = value == "1" ? 1 : 2;
    return nullptr;
}

// Paths are taken as written; an empty one is always a mistake.
template <auto Member>
ErrorPtr setPath(std::string_view value, DeviceOptions& options) {
    if (value.empty()) {
        return optionError("An empty path is not a file or folder name.");
    }
    // Member is a pointer to a DeviceOptions field, so one template serves --home, --snapshot and
    // --script.
    options.*Member = std::filesystem::path(std::string(value));
    return nullptr;
}

const std::map<std::string_view, Apply>& valueOptions() {
    // Built once on first use. The keys are string literals, and lookups use the part of an
    // argument before '='.
    static const std::map<std::string_view, Apply> table{
        {"--device", setDevice},
        {"--home", setPath<&DeviceOptions::home>},
        {"--location", setLocation},
        {"--weather-endpoint", setEndpoint},
        {"--weather", setWeatherSource},
        {"--snapshot", setPath<&DeviceOptions::snapshot>},
        {"--script", setPath<&DeviceOptions::script>},
        {"--window-scale", setWindowScale},
    };
    return table;
}

bool isHelp(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

} // namespace

const DeviceProfile& DeviceOptions::profile() const {
    const auto* profile = DeviceProfile::named(deviceName);
    // Falls back to the default profile when the name is unknown, which can happen if deviceName
    // was set other than through the parser.
    return profile ? *profile : DeviceProfile::defaultProfile();
}

foundation::Result<CommandLine> parseCommandLine(std::span<const std::string_view> arguments) {
    CommandLine line;
    // Help is searched for before anything else, so "--bogus --help" prints the usage rather than
    // an error.
    for (auto argument : arguments) {
        if (isHelp(argument)) {
            line.action = CommandLine::Action::help;
            return line;
        }
    }
    // Holds names, not whole arguments, so "--device=a --device b" counts as a repeat.
    std::vector<std::string_view> seen;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        // For "--device=tab" the name is "--device"; without '=' find gives npos and substr keeps
        // the whole argument.
        std::string_view name = argument.substr(0, argument.find('='));
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            return optionError(std::string(name) + " is given more than once.");
        }
        seen.push_back(name);
        if (name == "--headless") {
            // "--headless=x" differs from its name and is refused.
            if (argument != name) {
                return optionError("--headless takes no value.");
            }
            line.options.headless = true;
            continue;
        }
        auto option = valueOptions().find(name);
        if (option == valueOptions().end()) {
            // An argument starting with '-' is reported by its name as an unknown option; anything
            // else is quoted whole as a stray argument.
            return optionError(argument.starts_with("-") ? "Unknown option \"" + std::string(name) + "\"."
                                                         : "Unexpected argument \"" + std::string(argument) + "\".");
        }
        std::string_view value;
        // A name shorter than its argument means '=' followed, so "--weather=sample" takes
        // "sample", and "--home=" takes an empty value that setPath refuses. Otherwise the next
        // argument becomes the value even if it starts with "--": "--device --headless" hands
        // "--headless" to setDevice.
        if (name.size() < argument.size()) {
            value = argument.substr(name.size() + 1);
        } else if (i + 1 < arguments.size()) {
            // Advancing i here keeps the value from being parsed again as an option.
            value = arguments[++i];
        } else {
            return optionError(std::string(name) + " needs a value.");
        }
        if (auto error = option->second(value, line.options)) {
            return error;
        }
    }
    // Checked after the loop so the two options conflict in either order.
    if (line.options.weatherSource == WeatherSource::sample && line.options.weatherEndpoint) {
        return optionError("--weather sample answers without a service, so it takes no --weather-endpoint.");
    }
    return line;
}

foundation::Result<CommandLine> parseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> arguments;
    // Starts at 1 to skip the program name. The views live only through this call, and the setters
    // store their own copies.
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return parseCommandLine(arguments);
}

std::string usageText(std::string_view programName) {
    // The default device name is spliced in from the profile table, so the help matches
    // DeviceOptions' default.
    std::string text = "Usage: " + std::string(programName) + " [options]\n\n"
        "Runs the app on a simulated phone or tablet: in a window (the mouse is a finger, the keyboard the\n"
        "on-screen keyboard) or headless.\n\n"
        "Options:\n"
        "  --device NAME          the device to simulate (default: " + DeviceProfile::defaultProfile().name + ")\n"
        "  --home DIR             the device's storage: documents, preferences, app groups, temporary files\n"
        "                         (default: $XDG_DATA_HOME/vayuna)\n"
        "  --location LAT,LON     the device's position in degrees; without it location access is denied\n"
        "  --weather-endpoint URL the weather service's base URL (http or https)\n"
        "  --weather sample       answer weather queries from the recorded sample (no network)\n"
        "  --headless             run without a window\n"
        "  --snapshot FILE        headless: write the screen as PNG once start-up settled, then exit\n"
        "  --script FILE          headless: play scripted input (taps, drags, typing, waits, snapshots)\n"
        "  --window-scale 1|2     window pixels per point (default: 1)\n"
        "  --help                 print this text and exit\n\n"
        "Devices:\n";
    for (const auto& profile : DeviceProfile::all()) {
        std::string name = profile.name;
        // Pads each name to at least 15 characters with at least one space, so the summaries line
        // up: a 6-letter name gets 9 spaces, a 20-letter name gets 1.
        name.resize(std::max<std::size_t>(name.size() + 1, 15), ' ');
        text += "  " + name + profile.summary + "\n";
    }
    text += "\nWindow keys: Ctrl+R rotates, Ctrl+H sends the app to the background and back, Alt+arrows tilt\n"
            "the device (Alt+0 levels it), Ctrl+T makes the mouse position tilt it.\n"
            "\nScript lines (one command a line, '#' starts a comment line; points and seconds):\n"
            "  tap X Y | drag X1 Y1 X2 Y2 SECONDS | swipe left|right|up|down [SECONDS] | type TEXT...\n"
            "  key return|backspace|escape|left|right | wait SECONDS | rotate portrait|landscape\n"
            "  background | foreground | tilt X Y (each -1 to 1) | snapshot FILE\n";
    return text;
}

} // namespace device
