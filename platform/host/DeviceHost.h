#pragma once

#include <functional>
#include <memory>

#include "device/DeviceOptions.h"
#include "host/Host.h"
#include "host/HostedApp.h"
#include "ui/View.h"

namespace device {

/// Makes the app to run; called after the device is configured from the options, so the app's own
/// start-up already sees the profile, the screen scale and the device state.
using AppFactory = std::function<std::shared_ptr<HostedApp>()>;

/// Puts the options into the process: `DeviceState::shared()`, the main screen's scale and the storage
/// root. The weather options stay in the device state; the application installs its weather service
/// from them.
void configureDevice(const DeviceOptions& options);

/// The host the options ask for: headless (`--headless`, `--snapshot`, `--script`) or the SDL window.
std::unique_ptr<Host> makeHost(const DeviceOptions& options);

/// Configures the device from `options` and runs `app` on the host they ask for; returns the exit status.
int runDevice(const DeviceOptions& options, std::shared_ptr<HostedApp> app);
/// The same for a bare view tree (`ViewHostedApp`).
int runDevice(const DeviceOptions& options, std::shared_ptr<ui::View> rootView);

/// A whole `main`: parses the command line; `--help` prints the usage and gives 0; a bad option prints
/// why on stderr and gives 2; otherwise configures the device, makes the app (no factory: an empty
/// white screen) and runs it.
///
///     int main(int argc, char** argv) { return device::runDeviceHost(argc, argv, makeMyApp); }
int runDeviceHost(int argc, const char* const* argv, const AppFactory& makeApp = {});

} // namespace device
