/*
 * Serves the simulated device's position. Access is allowed exactly when a fix exists, and each
 * session that begins gets either that fix once, stamped with the current time and `fixAccuracy`,
 * or a `locationUnknown` failure.
 */
#include "services/location/DeviceLocationSource.h"

#include "device/DeviceState.h"
#include "services/location/LocationError.h"

namespace location {

std::shared_ptr<DeviceLocationSource> DeviceLocationSource::create() {
    return std::shared_ptr<DeviceLocationSource>(new DeviceLocationSource());
}

bool DeviceLocationSource::userAllowsAccess() {
    return device::DeviceState::shared().location().has_value();
}

// The desired accuracy is ignored. The position is read again here, so one removed after access
// was granted fails the session.
void DeviceLocationSource::sessionBegan(std::size_t session, double /*desiredAccuracy*/) {
    const auto position = device::DeviceState::shared().location();
    if (!position) {
        deliverTo(session, makeLocationError(LocationErrorCode::locationUnknown));
        return;
    }
    deliverTo(session, std::vector<Location>{Location{*position, fixAccuracy, foundation::Date::now()}});
}

} // namespace location
