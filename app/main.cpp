#include <memory>

#include "device/DeviceState.h"
#include "host/ApplicationHost.h"
#include "shell/WeatherServiceSetup.h"

namespace {

// FIXME: the product's own delegate takes this place once its start-up exists; until then the runner
// shows the "Main" storyboard's controller when one is registered, else an empty screen.
class LaunchDelegate final : public ui::ApplicationDelegate {};

} // namespace

int main(int argc, char** argv) {
    // The delegate is made once the command line has configured the device, so the weather service
    // comes from the device's options.
    return device::runApplication(argc, argv, [] {
        vayuna::installWeatherService(device::DeviceState::shared());
        return std::make_shared<LaunchDelegate>();
    });
}
