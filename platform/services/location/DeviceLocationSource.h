#pragma once

#include <memory>

#include "services/location/LocationSource.h"

namespace location {

/// The simulated device's position: `device::DeviceState::location()`, which the host's `--location`
/// sets. Asked for access, the user allows it exactly when the device has a position, so a device
/// without one is denied rather than placed anywhere. A session that begins gets that fix once, with
/// a horizontal accuracy of `fixAccuracy` whatever was desired (a fixed position does not move, so
/// nothing follows); a position taken away meanwhile is a `locationUnknown` failure.
class DeviceLocationSource final : public LocationSource {
public:
    /// The accuracy in metres the device reports for its fix.
    static constexpr double fixAccuracy = 5.0;

    static std::shared_ptr<DeviceLocationSource> create();

protected:
    bool userAllowsAccess() override;
    void sessionBegan(std::size_t session, double desiredAccuracy) override;

private:
    DeviceLocationSource() = default;
};

} // namespace location
