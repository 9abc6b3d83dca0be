/*
 * Gives hosted apps defaults: rotation resizes the window and is accepted, while text input and
 * tilt are ignored and there is no status bar.
 */
#include "host/HostedApp.h"

namespace device {

bool HostedApp::rotate(const Rotation& rotation) {
    // Before launch there is no window, yet the rotation is still accepted.
    if (auto window = this->window()) {
        window->setSize(rotation.size);
        window->setWindowSafeAreaInsets(rotation.safeAreaInsets);
    }
    return true;
}

void HostedApp::textInput(const TextInputEvent& /*event*/) {}

void HostedApp::deviceTiltDidChange(gfx::Offset /*tilt*/) {}

std::optional<ui::StatusBarStyle> HostedApp::statusBarStyle() const {
    return std::nullopt;
}

} // namespace device
