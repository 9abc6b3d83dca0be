/*
 * Gives the hosted app's window the size and safe-area insets of a rotation; text input and tilt
 * changes arrive here and are ignored.
 */
#include "device/HostedApp.h"

namespace device {

void HostedApp::rotate(const Rotation& rotation) {
    if (auto window = this->window()) {
        window->setSize(rotation.size);
        window->setWindowSafeAreaInsets(rotation.safeAreaInsets);
    }
}

void HostedApp::textInput(const TextInputEvent& /*event*/) {}

void HostedApp::deviceTiltDidChange(gfx::Offset /*tilt*/) {}

} // namespace device
