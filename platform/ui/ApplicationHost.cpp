#include "ui/ApplicationHost.h"

#include "device/DeviceHost.h"
#include "ui/Application.h"
#include "ui/Device.h"
#include "ui/Screen.h"

namespace ui {

void ApplicationHost::launch(const device::LaunchContext& context) {
    if (const auto* profile = context.profile) {
        Screen::main().configure(profile->portraitSize, profile->scale, profile->nativeScale);
        Device::current().setUserInterfaceIdiom(profile->idiom == device::Idiom::pad ? UserInterfaceIdiom::pad
                                                                                    : UserInterfaceIdiom::phone);
        Device::current().setModel(profile->name);
    }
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

void ApplicationHost::rotate(const device::Rotation& rotation) {
    const auto orientation = rotation.orientation == device::Orientation::landscape
                                 ? InterfaceOrientation::landscapeLeft
                                 : InterfaceOrientation::portrait;
    if (Application::shared().rotate(orientation, rotation.safeAreaInsets)) {
        device::HostedApp::rotate(rotation);
    }
}

int Application::main(int argc, char** argv, std::shared_ptr<ApplicationDelegate> delegate) {
    return device::runDeviceHost(argc, argv, [delegate] { return std::make_shared<ApplicationHost>(delegate); });
}

} // namespace ui
