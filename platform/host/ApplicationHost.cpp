/*
 * Adapts the shared ui::Application to the host contract by forwarding each lifecycle step to the
 * application singleton and reporting its window. This object only keeps the delegate, which it
 * hands over at launch. Before launching, it sets process-wide screen orientation, motion tilt and
 * the store-review presenter. Typed text and keys go through KeyboardFocus to the window's first
 * responder.
 */
#include "host/ApplicationHost.h"

#include "device/DeviceState.h"
#include "host/DeviceHost.h"
#include "services/review/StoreReview.h"
#include "ui/Application.h"
#include "ui/KeyboardFocus.h"
#include "ui/MotionEffects.h"
#include "ui/ReviewSheetController.h"
#include "ui/Screen.h"

namespace device {

namespace {

// Landscape maps to landscapeLeft; any other orientation maps to portrait.
ui::InterfaceOrientation interfaceOrientation(Orientation orientation) {
    return orientation == Orientation::landscape ? ui::InterfaceOrientation::landscapeLeft
                                                         : ui::InterfaceOrientation::portrait;
}

// The focus calls' results are ignored, and escape is accepted and does nothing.
void pressKey(const ui::Window& window, Key key) {
    switch (key) {
    case Key::returnKey:
        (void)ui::KeyboardFocus::pressKey(window, ui::TextInputKey::returnKey);
        return;
    case Key::backspace:
        (void)ui::KeyboardFocus::deleteBackward(window);
        return;
    case Key::left:
        (void)ui::KeyboardFocus::pressKey(window, ui::TextInputKey::left);
        return;
    case Key::right:
        (void)ui::KeyboardFocus::pressKey(window, ui::TextInputKey::right);
        return;
    case Key::escape:
        return;
    }
}

} // namespace

void ApplicationHost::launch(const LaunchContext& context) {
    // Orientation, tilt and the review presenter are set first, so they are already in place when
    // the application launches.
    ui::Screen::main().setOrientation(interfaceOrientation(context.orientation));
    ui::MotionEffects::setDeviceTilt(DeviceState::shared().tilt());
    // A review request presents the sheet over whichever controller is frontmost at the time it is
    // made.
    review::StoreReview::setPresenter([] { ui::ReviewSheetController::presentOverFrontmost(); });
    ui::Application::shared().launch(delegate_, context.window);
}

std::shared_ptr<ui::Window> ApplicationHost::window() const {
    return ui::Application::shared().window();
}

void ApplicationHost::didBecomeActive() {
    ui::Application::shared().becomeActive();
}

void ApplicationHost::willResignActive() {
    ui::Application::shared().resignActive();
}

void ApplicationHost::didEnterBackground() {
    ui::Application::shared().enterBackground();
}

void ApplicationHost::willEnterForeground() {
    ui::Application::shared().enterForeground();
}

void ApplicationHost::willTerminate() {
    ui::Application::shared().terminate();
}

bool ApplicationHost::rotate(const Rotation& rotation) {
    return ui::Application::shared().rotate(interfaceOrientation(rotation.orientation), rotation.safeAreaInsets);
}

void ApplicationHost::textInput(const TextInputEvent& event) {
    // Before launch there is no window, so input has nowhere to go and is dropped.
    const auto window = ui::Application::shared().window();
    if (!window) {
        return;
    }
    switch (event.kind) {
    case TextInputEvent::Kind::insertText:
        (void)ui::KeyboardFocus::insertText(*window, event.text);
        return;
    case TextInputEvent::Kind::setMarkedText:
        return;
    case TextInputEvent::Kind::key:
        return pressKey(*window, event.key);
    }
}

void ApplicationHost::deviceTiltDidChange(gfx::Offset tilt) {
    ui::MotionEffects::setDeviceTilt(tilt);
}

std::optional<ui::StatusBarStyle> ApplicationHost::statusBarStyle() const {
    return ui::Application::shared().statusBarStyle();
}

int runApplication(int argc, const char* const* argv, const DelegateFactory& makeDelegate) {
    // The lambda captures the factory by reference and is used only within runDeviceHost. That
    // function calls it once, after configuring the device.
    return runDeviceHost(argc, argv, [&makeDelegate] { return std::make_shared<ApplicationHost>(makeDelegate()); });
}

} // namespace device
