#pragma once

#include <functional>
#include <memory>

#include "host/HostedApp.h"
#include "ui/View.h"

namespace device {

/// The simplest hosted app: one root view that fills the window and follows its size on rotation.
/// For demos and tests of views that need no controllers; keyboard input and tilt go to optional
/// handlers. Owns the root view; the window owns it once launched.
///
///     auto root = ui::View::create();
///     root->setBackgroundColor(gfx::Color::blue());
///     return device::runDevice(options, device::ViewHostedApp::create(root));
class ViewHostedApp : public HostedApp {
public:
    /// Hosts `root` (none: an empty white screen).
    static std::shared_ptr<ViewHostedApp> create(std::shared_ptr<ui::View> root = nullptr);

    void launch(const LaunchContext& context) override;
    std::shared_ptr<ui::Window> window() const override { return window_; }
    bool rotate(const Rotation& rotation) override;
    void textInput(const TextInputEvent& event) override;
    void deviceTiltDidChange(gfx::Offset tilt) override;

    const std::shared_ptr<ui::View>& rootView() const { return root_; }
    /// Receives keyboard input (none drops it).
    void setTextInputHandler(std::function<void(const TextInputEvent&)> handler) { textHandler_ = std::move(handler); }
    /// Receives tilt changes.
    void setTiltHandler(std::function<void(gfx::Offset)> handler) { tiltHandler_ = std::move(handler); }

protected:
    explicit ViewHostedApp(std::shared_ptr<ui::View> root) : root_(std::move(root)) {}

private:
    std::shared_ptr<ui::View> root_;
    std::shared_ptr<ui::Window> window_;
    std::function<void(const TextInputEvent&)> textHandler_;
    std::function<void(gfx::Offset)> tiltHandler_;
};

} // namespace device
