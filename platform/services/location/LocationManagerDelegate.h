#pragma once

#include <vector>

#include "foundation/Error.h"
#include "services/location/Location.h"

namespace location {

class LocationManager;

/// Hears a location manager's deliveries, on the main thread.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    /// A batch of fixes, oldest first (never empty).
    virtual void didUpdateLocations(LocationManager& manager, const std::vector<Location>& locations) = 0;
    /// The position could not be had (`LocationError`: denied, or unknown for now).
    virtual void didFailWithError(LocationManager& manager, const foundation::ErrorPtr& error) = 0;
};

} // namespace location
