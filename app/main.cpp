#include <memory>

#include "device/DeviceState.h"
#include "host/ApplicationHost.h"

#include "shell/AppDelegate.h"
#include "shell/MainStoryboard.h"
#include "shell/WeatherServiceSetup.h"

int main(int argc, char** argv) {
    vayuna::registerMainStoryboard();
    // The delegate is made once the command line has configured the device, so the weather service
    // comes from the device's options.
    return device::runApplication(argc, argv, [] {
        vayuna::installWeatherService(device::DeviceState::shared());
        return std::make_shared<vayuna::AppDelegate>();
    });
}
