#pragma once

#include <memory>
#include <optional>

#include "device/DeviceProfile.h"
#include "graphics/EdgeInsets.h"
#include "graphics/Offset.h"
#include "graphics/Size.h"
#include "host/TextInput.h"
#include "ui/InterfaceOrientation.h"
#include "ui/Window.h"

namespace device {

/// What a host hands an app when it starts it.
struct LaunchContext {
    /// The window the app fills, already sized to the screen (points), scaled for the host and given the
    /// profile's safe-area insets. The host keeps a reference to render it and to deliver touches.
    std::shared_ptr<ui::Window> window;
    /// The simulated device.
    const DeviceProfile* profile = nullptr;
    Orientation orientation = Orientation::portrait;
};

/// What the device is turned to.
struct Rotation {
    Orientation orientation = Orientation::portrait;
    /// The new screen size in points.
    gfx::Size size;
    /// The new safe-area insets.
    gfx::EdgeInsets safeAreaInsets;
};

/// The app as a device host sees it: the contract between `platform/device` and whatever it runs (the
/// application runner, or a plain view tree through `ViewHostedApp`).
///
/// The host calls these on the main thread, in the platform's order: `launch` once, then
/// `didBecomeActive`; focus loss and return as `willResignActive` / `didBecomeActive`; going to the
/// background as `willResignActive` (if active) then `didEnterBackground`; coming back as
/// `willEnterForeground` then `didBecomeActive`; at the end, from wherever the app is, down through
/// those steps to `willTerminate`. The host holds the app strongly for the run.
class HostedApp {
public:
    virtual ~HostedApp() = default;

    /// Starts the app in `context.window`: builds its content and makes the window key and visible.
    virtual void launch(const LaunchContext& context) = 0;
    /// The window given to `launch` (none before it).
    virtual std::shared_ptr<ui::Window> window() const = 0;

    virtual void didBecomeActive() {}
    virtual void willResignActive() {}
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}
    virtual void willTerminate() {}

    /// The device turned. Returns whether the app's interface turned with it: only then does the host
    /// show the screen turned. The base resizes the window, sets its insets and accepts; an override that
    /// tells its controllers first (the transition to the new size) calls the base.
    virtual bool rotate(const Rotation& rotation);
    /// Keyboard input for whatever has the keyboard (the first responder). The base drops it.
    virtual void textInput(const TextInputEvent& event);
    /// The device tilt changed: each axis -1...1, (0, 0) level. Motion effects follow it. The base
    /// ignores it.
    virtual void deviceTiltDidChange(gfx::Offset tilt);
    /// The status bar the host draws over the top of the screen, in this style; none draws no bar. The
    /// base has none (a bare view tree fills the whole screen).
    virtual std::optional<ui::StatusBarStyle> statusBarStyle() const;
};

} // namespace device
