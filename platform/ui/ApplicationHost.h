#pragma once

#include <memory>

#include "device/HostedApp.h"
#include "ui/ApplicationDelegate.h"

namespace ui {

/// The application runner as the device host runs it: each host step becomes the matching
/// `Application` step. `Application::main` makes one; `device::runDeviceHost` can take one from a
/// factory.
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
    void rotate(const device::Rotation& rotation) override;

private:
    std::shared_ptr<ApplicationDelegate> delegate_;
};

} // namespace ui
