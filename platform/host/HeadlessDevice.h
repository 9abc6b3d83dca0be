#pragma once

#include <filesystem>
#include <memory>

#include "device/DeviceProfile.h"
#include "dispatch/TestDriver.h"
#include "foundation/Result.h"
#include "graphics/Image.h"
#include "host/AppLifecycle.h"
#include "host/HostedApp.h"
#include "host/Script.h"
#include "ui/EventDispatcher.h"
#include "ui/SyntheticTouches.h"
#include "ui/Window.h"

namespace device {

/// A simulated device with no window, on virtual time: the headless host's engine, and a fixture for
/// tests that want to drive a hosted app by script commands and look at its pixels.
///
/// Construction installs a virtual clock (through a `dispatch::TestDriver`, so it must not be nested in
/// another driver), makes `profile` the running device (`DeviceState`) and makes the screen's window: the profile's portrait size at the profile's scale, with
/// its safe-area insets. Time moves only when a command says so (waits, and the steps of taps, drags and
/// swipes), so runs are fast and the same every time. Owns the window, the app and the driver; destruction
/// terminates a running app. Main thread only.
///
///     device::HeadlessDevice phone(device::DeviceProfile::defaultProfile(), app);
///     phone.start();
///     (void)phone.perform(device::Script::Tap{{100, 200}});
///     gfx::Image screen = phone.snapshot();
class HeadlessDevice {
public:
    /// How long start-up is given to settle (launch animations, first layout) before `start` returns.
    static constexpr double settleSeconds = 1.0;

    HeadlessDevice(const DeviceProfile& profile, std::shared_ptr<HostedApp> app);
    ~HeadlessDevice();
    HeadlessDevice(const HeadlessDevice&) = delete;
    HeadlessDevice& operator=(const HeadlessDevice&) = delete;

    /// Launches the app, makes it active and lets `settle` seconds of virtual time pass.
    void start(double settle = settleSeconds);
    /// Does one script command. Fails only for a snapshot that cannot be written.
    foundation::Result<void> perform(const Script::Command& command);
    /// Does every step in order; stops at the first failure, whose text names the script's line.
    foundation::Result<void> play(const Script& script);
    /// Lets the app go through the end of its life (see `AppLifecycle::terminate`).
    void terminate();

    /// The screen as it is now, at the profile's scale (layout and rendering brought up to date), with
    /// the status bar when the app has one.
    gfx::Image snapshot();
    /// Writes `snapshot()` as PNG to `file` (used as given; replaced if it exists).
    foundation::Result<void> writeSnapshot(const std::filesystem::path& file);

    ui::Window& window() { return *window_; }
    ui::EventDispatcher& dispatcher() { return dispatcher_; }
    dispatch::TestDriver& driver() { return driver_; }
    AppLifecycle& lifecycle() { return lifecycle_; }
    const DeviceProfile& profile() const { return profile_; }
    /// How the device is held.
    Orientation orientation() const { return orientation_; }
    /// How the screen shows the app: the device's orientation, unless the app refused to turn.
    Orientation screenOrientation() const { return screenOrientation_; }

    /// How long, in real time, a wait gives work on the global pool to finish.
    static constexpr double backgroundWorkSeconds = 20.0;

private:
    /// Lets work running on the global pool finish (up to `backgroundWorkSeconds`) and runs what it
    /// hands to the main queue, until neither has anything left.
    void finishBackgroundWork();
    void wait(double seconds);
    void tap(gfx::Point location);
    void drag(gfx::Point from, gfx::Point to, double duration);
    void swipe(Script::Direction direction, double duration);
    void rotate(Orientation orientation);
    void tilt(gfx::Offset tilt);

    dispatch::TestDriver driver_;
    const DeviceProfile& profile_;
    Orientation orientation_ = Orientation::portrait;
    Orientation screenOrientation_ = Orientation::portrait;
    std::shared_ptr<ui::Window> window_;
    ui::EventDispatcher dispatcher_;
    ui::SyntheticTouches touches_;
    AppLifecycle lifecycle_;
    gfx::Image lastFrame_;
};

} // namespace device
