#pragma once

#include <memory>
#include <string>

#include "foundation/NotificationCenter.h"
#include "graphics/EdgeInsets.h"
#include "ui/ApplicationDelegate.h"
#include "ui/InterfaceOrientation.h"

namespace ui {

class ViewController;
class Window;

/// Where the application is in its life cycle.
enum class ApplicationState { notRunning, inactive, active, background, terminated };

/// The application runner: creates the window and the main storyboard's initial controller, drives the
/// delegate's life cycle and posts the matching notifications (after the delegate heard of each step),
/// and turns the interface when the device rotates. The device host (`device::runApplication`) calls the life-cycle steps; tests
/// call them directly. Main thread only.
class Application {
public:
    /// The running application (one per process).
    static Application& shared();

    /// Launches into `window`: `didFinishLaunching`, then the root controller from `storyboard` (when
    /// registered) loads and appears, then the window becomes key and visible. Inactive afterwards.
    void launch(std::shared_ptr<ApplicationDelegate> delegate, std::shared_ptr<Window> window,
                const std::string& storyboard = "Main");
    /// The life-cycle steps; each does nothing when the application is not in a state it applies to.
    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();
    /// Goes down through the steps it still needs (resign, background) to `willTerminate`.
    void terminate();

    /// Turns the interface when the root controller accepts `orientation`: the screen turns, the
    /// controllers hear `viewWillTransition` with its new size, then the window takes that size and
    /// `safeAreaInsets`. Returns whether the interface is now in `orientation`: false (and nothing
    /// changes) when it is not accepted; true, with nothing to do, when it already was.
    bool rotate(InterfaceOrientation orientation, const gfx::EdgeInsets& safeAreaInsets);

    ApplicationState state() const { return state_; }
    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
    std::shared_ptr<Window> window() const { return window_; }
    std::shared_ptr<ViewController> rootViewController() const { return root_; }
    /// Installs `root` as the window's root controller (its view fills the window and appears).
    void setRootViewController(std::shared_ptr<ViewController> root);
    /// The status-bar style of the frontmost controller (what the host draws).
    StatusBarStyle statusBarStyle() const;
    /// Forgets the run (for tests): state, delegate, window and root.
    void reset();

private:
    Application() = default;
    /// Moves from `from` to `to`, then tells the delegate (`hook`) and posts `name`; any other state
    /// does nothing.
    void step(ApplicationState from, ApplicationState to, void (ApplicationDelegate::*hook)(Application&),
              const foundation::Notification::Name& name);

    ApplicationState state_ = ApplicationState::notRunning;
    std::shared_ptr<ApplicationDelegate> delegate_;
    std::shared_ptr<Window> window_;
    std::shared_ptr<ViewController> root_;
};

} // namespace ui
