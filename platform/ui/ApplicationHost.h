#pragma once

#include <memory>
#include <optional>

#include "device/HostedApp.h"
#include "ui/ApplicationDelegate.h"

namespace ui {

/// The application runner as the device host runs it: each host step becomes the matching
/// `Application` step; typed text and keys go to the window's first responder (`KeyboardFocus`), the
/// device tilt to the motion effects, and the host draws the status bar in the frontmost controller's
/// style. `Application::main` makes one; `device::runDeviceHost` can take one from a factory.
class ApplicationHost final : public device::HostedApp {
public:
    explicit ApplicationHost(std::shared_ptr<ApplicationDelegate> delegate) : delegate_(std::move(delegate)) {}

    void launch(const device::LaunchContext& context) override;
    std::shared_ptr<Window> window() const override;
    void didBecomeActive() override;
    void willResignActive() override;
    void didEnterBackground() override;
    void willEnterForeground() override;
    void willTerminate() override;
    /// Turns the interface when the root controller accepts the new orientation.
    bool rotate(const device::Rotation& rotation) override;
    /// Text and the return, backspace, left and right keys reach the first responder; input-method
    /// compositions and escape have no counterpart there and are dropped.
    void textInput(const device::TextInputEvent& event) override;
    void deviceTiltDidChange(gfx::Offset tilt) override;
    std::optional<StatusBarStyle> statusBarStyle() const override;

private:
    std::shared_ptr<ApplicationDelegate> delegate_;
};

} // namespace ui
