/*
 * Runs the hosted app in a desktop window. It first checks that a display can be reached, then
 * opens the window session, starts it and calls the started handler. It then runs the main run
 * loop until the session stops it.
 */
#include "host/WindowHost.h"

#include <cstdio>
#include <cstdlib>

#include "dispatch/RunLoop.h"
#include "host/WindowSession.h"

namespace device {

WindowHost::WindowHost(DeviceOptions options) : options_(std::move(options)) {}

WindowHost::~WindowHost() = default;

namespace {

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as unset.
    return value && *value;
}

} // namespace

int WindowHost::run(std::shared_ptr<HostedApp> app) {
    // SDL would fall back to a driver with nothing on screen; a driver named by hand is the user's choice.
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("SDL_VIDEODRIVER")) {
        std::fprintf(stderr, "There is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                             "To run without a window, add --headless, with --snapshot FILE or --script FILE "
                             "to see the screen (see --help).\n");
        return 1;
    }
    // The session lives until run returns, so the window and its SDL state last for the whole run
    // loop.
    auto session = detail::WindowSession::open(options_, std::move(app));
    if (!session) {
        std::fprintf(stderr, "%s\n", session.error()->localizedDescription().c_str());
        return 1;
    }
    (*session)->start();
    if (startedHandler_) {
        startedHandler_();
    }
    // Returns once the session's quit stops the main run loop; the session is destroyed when this
    // scope ends.
    dispatch::RunLoop::main().run();
    return 0;
}

} // namespace device
