/*
 * Keeps the process's one simulated device behind a single mutex: configure copies the parsed
 * options in, setProfile swaps the profile and resets orientation and tilt, and each getter
 * returns its value read under the lock. Setting a profile also passes its scale to the graphics
 * layer.
 */
#include "device/DeviceState.h"

#include <algorithm>

#include "graphics/Screen.h"

namespace device {

// A function-local static, built on first use, so every caller gets the same instance.
DeviceState& DeviceState::shared() {
    static DeviceState state;
    return state;
}

void DeviceState::configure(const DeviceOptions& options) {
    // Called before this function takes the lock, because setProfile locks the same non-recursive
    // mutex itself.
    setProfile(options.profile());
    std::lock_guard lock(mutex_);
    location_ = options.location;
    home_ = options.home;
    weatherEndpoint_ = options.weatherEndpoint;
    weatherSource_ = options.weatherSource;
}

void DeviceState::setProfile(const DeviceProfile& profile) {
    {
        std::lock_guard lock(mutex_);
        profile_ = &profile;
        orientation_ = Orientation::portrait;
        tilt_ = {};
    }
    // Done after the lock is released, so the graphics layer is never called while the device
    // mutex is held.
    gfx::Screen::setMainScale(profile.scale);
}

const DeviceProfile& DeviceState::profile() const {
    std::lock_guard lock(mutex_);
    return *profile_;
}

Orientation DeviceState::orientation() const {
    std::lock_guard lock(mutex_);
    return orientation_;
}

void DeviceState::setOrientation(Orientation orientation) {
    std::lock_guard lock(mutex_);
    orientation_ = orientation;
}

gfx::Offset DeviceState::tilt() const {
    std::lock_guard lock(mutex_);
    return tilt_;
}

void DeviceState::setTilt(gfx::Offset tilt) {
    std::lock_guard lock(mutex_);
    // Each axis is clamped separately: (1.7, -0.3) is stored as (1.0, -0.3).
    tilt_ = {std::clamp(tilt.horizontal, -1.0, 1.0), std::clamp(tilt.vertical, -1.0, 1.0)};
}

std::optional<Coordinate> DeviceState::location() const {
    std::lock_guard lock(mutex_);
    return location_;
}

void DeviceState::setLocation(std::optional<Coordinate> location) {
    std::lock_guard lock(mutex_);
    location_ = location;
}

std::optional<std::filesystem::path> DeviceState::home() const {
    std::lock_guard lock(mutex_);
    return home_;
}

WeatherSource DeviceState::weatherSource() const {
    std::lock_guard lock(mutex_);
    return weatherSource_;
}

std::optional<std::string> DeviceState::weatherEndpoint() const {
    std::lock_guard lock(mutex_);
    return weatherEndpoint_;
}

} // namespace device
