#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "device/DeviceOptions.h"
#include "device/DeviceProfile.h"
#include "graphics/Offset.h"

namespace device {

/// The simulated device's facts for the services that ask about the device rather than the app: which
/// profile runs, how it is held and tilted, where it is, where its storage and weather service are.
/// The host fills it from the command line before the app launches; the location service reads
/// `location()` (none: access denied). One per process; safe from any thread.
class DeviceState {
public:
    /// The process's device.
    static DeviceState& shared();

    /// Takes everything the options say about the device (profile, location, home, weather endpoint and source) and puts
    /// the orientation back to portrait and the tilt to level.
    void configure(const DeviceOptions& options);

    /// The running device; `ui::Screen` and `ui::Device` read it.
    const DeviceProfile& profile() const;
    /// Runs another device (a host does for the profile it simulates; tests switch devices), held in
    /// portrait and level, and gives the graphics layer its scale. `profile` must outlive its use: one of
    /// `DeviceProfile::all()`.
    void setProfile(const DeviceProfile& profile);
    Orientation orientation() const;
    void setOrientation(Orientation orientation);
    /// Each axis -1...1; (0, 0) is level.
    gfx::Offset tilt() const;
    /// Clamps each axis to -1...1.
    void setTilt(gfx::Offset tilt);
    /// The device's position; none means location access is denied.
    std::optional<Coordinate> location() const;
    void setLocation(std::optional<Coordinate> location);
    /// The storage root `--home` gave, if any.
    std::optional<std::filesystem::path> home() const;
    /// The weather endpoint `--weather-endpoint` gave, if any.
    std::optional<std::string> weatherEndpoint() const;
    /// Whether `--weather sample` asked for the recorded sample's answers.
    WeatherSource weatherSource() const;

private:
    mutable std::mutex mutex_;
    const DeviceProfile* profile_ = &DeviceProfile::defaultProfile();
    Orientation orientation_ = Orientation::portrait;
    gfx::Offset tilt_;
    std::optional<Coordinate> location_;
    std::optional<std::filesystem::path> home_;
    std::optional<std::string> weatherEndpoint_;
    WeatherSource weatherSource_ = WeatherSource::service;
};

} // namespace device
