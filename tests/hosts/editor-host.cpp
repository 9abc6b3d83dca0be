// A test host for the whole-program tests: the application exactly as it starts, with the background
// editor opened over the pager once the pager has appeared, so a script can drive the editor on its own.

#include <memory>

#include "device/DeviceState.h"
#include "dispatch/Queue.h"
#include "host/ApplicationHost.h"
#include "ui/Application.h"

#include "shell/AppDelegate.h"
#include "shell/MainStoryboard.h"
#include "shell/PageViewController.h"
#include "shell/WeatherServiceSetup.h"

namespace {

// After the pager's own appearance has rebuilt its menu (0.1 s).
constexpr double openDelay = 1.0;

class EditorHostDelegate final : public ui::ApplicationDelegate {
public:
    bool didFinishLaunching(ui::Application& application) override {
        const bool launched = app_.didFinishLaunching(application);
        dispatch::main().asyncAfter(openDelay, [] {
            if (const auto pager =
                    std::dynamic_pointer_cast<vayuna::PageViewController>(ui::Application::shared().rootViewController())) {
                const auto menu = pager->imageMenu();
                menu->isVisible = true;
                menu->toggleImageMenu(true);
            }
        });
        return launched;
    }
    void didBecomeActive(ui::Application& application) override { app_.didBecomeActive(application); }

private:
    vayuna::AppDelegate app_;
};

} // namespace

int main(int argc, char** argv) {
    vayuna::registerMainStoryboard();
    return device::runApplication(argc, argv, [] {
        vayuna::installWeatherService(device::DeviceState::shared());
        return std::make_shared<EditorHostDelegate>();
    });
}
