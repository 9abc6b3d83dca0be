#pragma once

namespace ui {

class Application;

/// The application's own answers to its life cycle. Every method has an empty default. The runner
/// holds its delegate strongly for the whole run.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    /// Launching is done; runs before the main storyboard's initial controller loads its view.
    virtual bool didFinishLaunching(Application& /*application*/) { return true; }
    virtual void didBecomeActive(Application& /*application*/) {}
    virtual void willResignActive(Application& /*application*/) {}
    virtual void didEnterBackground(Application& /*application*/) {}
    virtual void willEnterForeground(Application& /*application*/) {}
    virtual void willTerminate(Application& /*application*/) {}

protected:
    ApplicationDelegate() = default;
};

} // namespace ui
