/*
 * Adapts the device host's callbacks to the shared Application: life-cycle calls pass straight
 * through, while launch, rotation, text input and tilt are translated from device types into the
 * ui ones. Application::main hands the device host a factory that builds an ApplicationHost around
 * the given delegate.
 */
#include "ui/ApplicationHost.h"

#include "device/DeviceHost.h"
#include "device/DeviceState.h"
#include "services/review/StoreReview.h"
#include "ui/Application.h"
#include "ui/KeyboardFocus.h"
#include "ui/MotionEffects.h"
#include "ui/ReviewSheetController.h"
#include "ui/Screen.h"

namespace ui {

namespace {

// Only landscape maps to landscapeLeft; every other device orientation becomes portrait.
InterfaceOrientation interfaceOrientation(device::Orientation orientation) {
    return orientation == device::Orientation::landscape ? InterfaceOrientation::landscapeLeft
                                                         : InterfaceOrientation::portrait;
}

// The KeyboardFocus results are discarded, and escape has no text-input meaning here, so it is
// dropped.
void pressKey(const Window& window, device::Key key) {
    switch (key) {
    case device::Key::returnKey:
        (void)KeyboardFocus::pressKey(window, TextInputKey::returnKey);
        return;
    case device::Key::backspace:
        (void)KeyboardFocus::deleteBackward(window);
        return;
    case device::Key::left:
        (void)KeyboardFocus::pressKey(window, TextInputKey::left);
        return;
    case device::Key::right:
        (void)KeyboardFocus::pressKey(window, TextInputKey::right);
        return;
    case device::Key::escape:
        return;
    }
}

} // namespace

void ApplicationHost::launch(const device::LaunchContext& context) {
    // The screen orientation and tilt are set before Application::launch, so the root controller
    // loads its view against the device's current orientation.
    Screen::main().setOrientation(interfaceOrientation(context.orientation));
    MotionEffects::setDeviceTilt(device::DeviceState::shared().tilt());
    // Store review requests are routed to a sheet presented over whatever controller is frontmost
    // at that time.
    review::StoreReview::setPresenter([] { ReviewSheetController::presentOverFrontmost(); });
    Application::shared().launch(delegate_, context.window);
}

std::shared_ptr<Window> ApplicationHost::window() const {
    return Application::shared().window();
}

void ApplicationHost::didBecomeActive() {
    Application::shared().becomeActive();
}

void ApplicationHost::willResignActive() {
    Application::shared().resignActive();
}

void ApplicationHost::didEnterBackground() {
    Application::shared().enterBackground();
}

void ApplicationHost::willEnterForeground() {
    Application::shared().enterForeground();
}

void ApplicationHost::willTerminate() {
    Application::shared().terminate();
}

bool ApplicationHost::rotate(const device::Rotation& rotation) {
    return Application::shared().rotate(interfaceOrientation(rotation.orientation), rotation.safeAreaInsets);
}

void ApplicationHost::textInput(const device::TextInputEvent& event) {
    const auto window = Application::shared().window();
    // Input that arrives before launch or after reset, when there is no window, is dropped.
    if (!window) {
        return;
    }
    switch (event.kind) {
    case device::TextInputEvent::Kind::insertText:
        (void)KeyboardFocus::insertText(*window, event.text);
        return;
    // Marked text is ignored; only committed insertions reach the focused input.
    case device::TextInputEvent::Kind::setMarkedText:
        return;
    case device::TextInputEvent::Kind::key:
        return pressKey(*window, event.key);
    }
}

void ApplicationHost::deviceTiltDidChange(gfx::Offset tilt) {
    MotionEffects::setDeviceTilt(tilt);
}

std::optional<StatusBarStyle> ApplicationHost::statusBarStyle() const {
    // The result always holds a value; Application falls back to darkContent when there is no
    // root.
    return Application::shared().statusBarStyle();
}

int Application::main(int argc, char** argv, std::shared_ptr<ApplicationDelegate> delegate) {
    return device::runDeviceHost(argc, argv, [delegate] { return std::make_shared<ApplicationHost>(delegate); });
}

} // namespace ui
