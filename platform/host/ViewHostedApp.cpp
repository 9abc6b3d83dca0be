/*
 * Hosts one root view in the launch window, keeps the root's frame equal to the window's size, and
 * passes keyboard and tilt events to their handlers when those are set.
 */
#include "host/ViewHostedApp.h"

namespace device {

std::shared_ptr<ViewHostedApp> ViewHostedApp::create(std::shared_ptr<ui::View> root) {
    if (!root) {
        root = ui::View::create();
        root->setBackgroundColor(gfx::Color::white());
    }
    return std::shared_ptr<ViewHostedApp>(new ViewHostedApp(std::move(root)));
}

void ViewHostedApp::launch(const LaunchContext& context) {
    window_ = context.window;
    root_->setFrame({{}, window_->size()});
    window_->addSubview(root_);
    window_->makeKeyAndVisible();
}

bool ViewHostedApp::rotate(const Rotation& rotation) {
    HostedApp::rotate(rotation);
    // The base rotate runs first. Returning true accepts the turn, and the window session then
    // resizes its window to the new size.
    root_->setFrame({{}, rotation.size});
    return true;
}

void ViewHostedApp::textInput(const TextInputEvent& event) {
    if (textHandler_) {
        textHandler_(event);
    }
}

void ViewHostedApp::deviceTiltDidChange(gfx::Offset tilt) {
    if (tiltHandler_) {
        tiltHandler_(tilt);
    }
}

} // namespace device
