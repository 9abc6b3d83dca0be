#pragma once

#include <memory>

#include "host/HostedApp.h"

namespace device {

/// The app's run state on the simulated device, and the only way hosts change it: each request makes
/// the platform's transition calls on the app, in order, and a request that does not apply in the current
/// state does nothing (a second focus loss, foregrounding an app that is not in the background).
/// Holds the app strongly. Main thread only.
class AppLifecycle {
public:
    enum class State { notRunning, inactive, active, background, terminated };

    explicit AppLifecycle(std::shared_ptr<HostedApp> app) : app_(std::move(app)) {}

    /// notRunning → inactive: `launch`.
    void launch(const LaunchContext& context);
    /// inactive → active: `didBecomeActive`.
    void becomeActive();
    /// active → inactive: `willResignActive`.
    void resignActive();
    /// active or inactive → background: `willResignActive` (if active), `didEnterBackground`.
    void enterBackground();
    /// background → inactive: `willEnterForeground` (the host then calls `becomeActive`).
    void enterForeground();
    /// Any running state → terminated, through the background: `willResignActive` (if active),
    /// `didEnterBackground` (if not yet there), `willTerminate`.
    void terminate();

    State state() const { return state_; }
    /// Launched and not terminated.
    bool isRunning() const { return state_ != State::notRunning && state_ != State::terminated; }
    HostedApp& app() { return *app_; }
    const HostedApp& app() const { return *app_; }

private:
    std::shared_ptr<HostedApp> app_;
    State state_ = State::notRunning;
};

} // namespace device
