#pragma once

#include <functional>
#include <memory>

#include "device/DeviceOptions.h"
#include "host/Host.h"

namespace device {

namespace detail {
class WindowSession;
}

/// Shows the app in a desktop window shaped like the device (SDL2), at `--window-scale` pixels per
/// point, on the system clock, until the window is closed (or Ctrl+Q).
///
/// The mouse is one finger (left button), typed text and input-method compositions go to the app's
/// keyboard input, and host keys turn, background and tilt the device (see `usageText`). Window focus
/// and minimising drive the app's active and background transitions. The window is redrawn only when
/// the app's window reports a change, uploading only the changed pixels. While it runs the desktop's
/// clipboard is the device's `Clipboard`.
///
/// Exit status: 0 after the window closed, 1 when no window could be opened (the reason on stderr).
class WindowHost final : public Host {
public:
    explicit WindowHost(DeviceOptions options);
    ~WindowHost() override;

    int run(std::shared_ptr<HostedApp> app) override;

    /// Called once the app is launched and active and the window shown, before the first event is
    /// read: tests post SDL events from here.
    void setStartedHandler(std::function<void()> handler) { startedHandler_ = std::move(handler); }

private:
    DeviceOptions options_;
    std::function<void()> startedHandler_;
};

} // namespace device
