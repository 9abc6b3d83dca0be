/*
 * Turns command-line options into a host run: apply the options to process-wide state, choose a
 * host, then run the app on it. runDeviceHost adds parsing, help output and error reporting, and
 * falls back to an empty view-hosted app when no factory gives one.
 */
#include "host/DeviceHost.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "device/DeviceState.h"
#include "foundation/FileLocations.h"
#include "host/HeadlessHost.h"
#include "host/ViewHostedApp.h"
#include "host/WindowHost.h"

namespace device {

void configureDevice(const DeviceOptions& options) {
    DeviceState::shared().configure(options);
    // Without a home option, the storage root is left as it was.
    if (options.home) {
        foundation::FileLocations::setStorageRoot(*options.home);
    }
}

std::unique_ptr<Host> makeHost(const DeviceOptions& options) {
    if (options.runsHeadless()) {
        return std::make_unique<HeadlessHost>(options);
    }
    return std::make_unique<WindowHost>(options);
}

int runDevice(const DeviceOptions& options, std::shared_ptr<HostedApp> app) {
    configureDevice(options);
    return makeHost(options)->run(std::move(app));
}

int runDevice(const DeviceOptions& options, std::shared_ptr<ui::View> rootView) {
    return runDevice(options, ViewHostedApp::create(std::move(rootView)));
}

int runDeviceHost(int argc, const char* const* argv, const AppFactory& makeApp) {
    // Messages name the program by its file name; with no argv[0], a fixed default name is used.
    const std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "vayuna";
    auto line = parseCommandLine(argc, argv);
    if (!line) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program.c_str(),
                     line.error()->localizedDescription().c_str(), program.c_str());
        // Exit status 2 marks a command-line error and is distinct from a failed run.
        return 2;
    }
    if (line->action == CommandLine::Action::help) {
        std::fputs(usageText(program).c_str(), stdout);
        return 0;
    }
    // The device is configured before the factory runs, so the app's start-up sees it. runDevice
    // then configures it again with the same options.
    configureDevice(line->options);
    std::shared_ptr<HostedApp> app = makeApp ? makeApp() : nullptr;
    if (!app) {
        app = ViewHostedApp::create();
    }
    return runDevice(line->options, std::move(app));
}

} // namespace device
