#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "host/HostedApp.h"
#include "ui/ApplicationDelegate.h"

namespace device {

/// The application runner as the device host runs it: each host step becomes the matching
/// `Application` step; typed text and keys go to the window's first responder (`KeyboardFocus`), the
/// device tilt to the motion effects, and the host draws the status bar in the frontmost controller's
/// style. `runApplication` makes one; `runDeviceHost` can take one from a factory.
class ApplicationHost final : public HostedApp {
public:
    explicit ApplicationHost(std::shared_ptr<ui::ApplicationDelegate> delegate) : delegate_(std::move(delegate)) {}

    void launch(const LaunchContext& context) override;
    std::shared_ptr<ui::Window> window() const override;
    void didBecomeActive() override;
    void willResignActive() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    void willTerminate() override;
    /// Turns the interface when the root controller accepts the new orientation.
    bool rotate(const Rotation& rotation) override;
    /// Text and the return, backspace, left and right keys reach the first responder; input-method
    /// compositions and escape have no counterpart there and are dropped.
    void textInput(const TextInputEvent& event) override;
    void deviceTiltDidChange(gfx::Offset tilt) override;
    std::optional<ui::StatusBarStyle> statusBarStyle() const override;

private:
    std::shared_ptr<ui::ApplicationDelegate> delegate_;
};

/// Makes the application's delegate; called once the device is configured from the command line, so the
/// application's own start-up already sees the device state.
using DelegateFactory = std::function<std::shared_ptr<ui::ApplicationDelegate>()>;

/// The application runner: runs the delegate `makeDelegate` gives on the device the command line
/// describes (see `vayuna --help`) and returns the exit status. The storyboard "Main" gives the root
/// controller; without one the window stays empty.
int runApplication(int argc, const char* const* argv, const DelegateFactory& makeDelegate);

} // namespace device
