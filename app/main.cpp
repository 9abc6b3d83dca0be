#include "device/DeviceHost.h"

// The device host parses the options and runs the app; until the application runner exists it shows an
// empty screen.
int main(int argc, char** argv) {
    return device::runDeviceHost(argc, argv);
}
