/*
 * Runs one headless session in a fixed order: load the script, start the device, play the script,
 * write the snapshot, then terminate. Any failure prints its message and returns 1.
 */
#include "host/HeadlessHost.h"

#include <cstdio>
#include <optional>

#include "host/HeadlessDevice.h"

namespace device {

namespace {

int fail(const foundation::ErrorPtr& error) {
    std::fprintf(stderr, "%s\n", error->localizedDescription().c_str());
    return 1;
}

} // namespace

int HeadlessHost::run(std::shared_ptr<HostedApp> app) {
    std::optional<Script> script;
    if (options_.script) {
        // The script is loaded before the device exists, so a bad script launches nothing.
        auto loaded = Script::load(*options_.script);
        if (!loaded) {
            return fail(loaded.error());
        }
        script = std::move(*loaded);
    }
    HeadlessDevice device(options_.profile(), std::move(app));
    device.start();
    if (script) {
        if (auto played = device.play(*script); !played) {
            // Returning here destroys the device, whose destructor terminates the app.
            return fail(played.error());
        }
    }
    if (options_.snapshot) {
        if (auto written = device.writeSnapshot(*options_.snapshot); !written) {
            return fail(written.error());
        }
    }
    device.terminate();
    return 0;
}

} // namespace device
