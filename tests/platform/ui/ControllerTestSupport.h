#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dispatch/TestDriver.h"
#include "foundation/Console.h"
#include "foundation/NotificationCenter.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

// Shared pieces of the controller tests: a controller that logs its hooks into a shared log, a window
// with a root controller on screen, and a system-log capture.
namespace controller_testing {

using Log = std::vector<std::string>;

/// Writes "name:hook" for each life-cycle hook into `log`.
class RecordingController : public ui::ViewController {
public:
    static std::shared_ptr<RecordingController> create(std::string name, std::shared_ptr<Log> log) {
        std::shared_ptr<RecordingController> c(new RecordingController(std::move(name), std::move(log)));
        c->setTitle(c->name_);
        return c;
    }

    const std::string& name() const { return name_; }

protected:
    RecordingController(std::string name, std::shared_ptr<Log> log) : name_(std::move(name)), log_(std::move(log)) {}

    void viewDidLoad() override { note("didLoad"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }
    void viewWillLayoutSubviews() override { note("willLayout"); }
    void viewDidLayoutSubviews() override { note("didLayout"); }
    void viewWillTransition(gfx::Size size) override {
        note("willTransition " + std::to_string(static_cast<int>(size.width)) + "x" +
             std::to_string(static_cast<int>(size.height)));
    }
    void willMoveToParent(ui::ViewController* parent) override { note(parent ? "willMove" : "willMove(nil)"); }
    void didMoveToParent(ui::ViewController* parent) override { note(parent ? "didMove" : "didMove(nil)"); }

    void note(const std::string& hook) { log_->push_back(name_ + ":" + hook); }

private:
    std::string name_;
    std::shared_ptr<Log> log_;
};

/// `log` without the layout hooks, which follow frames rather than the rules most tests check.
inline Log withoutLayoutHooks(const Log& log) {
    Log result;
    for (const auto& entry : log) {
        if (entry.find("Layout") == std::string::npos) {
            result.push_back(entry);
        }
    }
    return result;
}

/// A window of a phone's size with `root`'s view filling it and `root` appeared.
inline std::shared_ptr<ui::Window> showInWindow(const std::shared_ptr<ui::ViewController>& root,
                                                gfx::Size size = {393, 852}) {
    auto window = ui::Window::create(size, 1);
    auto view = root->view();
    view->setFrame(window->bounds());
    window->addSubview(view);
    root->beginAppearanceTransition(true, false);
    root->endAppearanceTransition();
    window->makeKeyAndVisible();
    return window;
}

/// Writes "notification" into `log` for each of the application's life-cycle notifications, while the
/// returned observers live.
inline std::vector<foundation::NotificationCenter::Observer> logLifeCycleNotifications(std::shared_ptr<Log> log) {
    std::vector<foundation::NotificationCenter::Observer> observers;
    for (const auto* name : {&foundation::Notification::Name::didBecomeActive,
                             &foundation::Notification::Name::willResignActive,
                             &foundation::Notification::Name::didEnterBackground,
                             &foundation::Notification::Name::willEnterForeground,
                             &foundation::Notification::Name::willTerminate}) {
        observers.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
            *name, nullptr, [log](const foundation::Notification&) { log->push_back("notification"); }));
    }
    return observers;
}

/// Collects system-log lines while alive.
class SystemLogCapture {
public:
    SystemLogCapture() : sink_(std::make_shared<Sink>()) { previous_ = foundation::setSystemLogSink(sink_); }
    ~SystemLogCapture() { foundation::setSystemLogSink(previous_); }
    const std::vector<std::string>& lines() const { return sink_->lines; }

private:
    struct Sink : foundation::LineSink {
        void write(std::string_view line) override { lines.emplace_back(line); }
        std::vector<std::string> lines;
    };
    std::shared_ptr<Sink> sink_;
    std::shared_ptr<foundation::LineSink> previous_;
};

} // namespace controller_testing
