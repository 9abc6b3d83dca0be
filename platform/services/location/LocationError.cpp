/*
 * Builds `location` errors whose code is the enum's value, with one sentence for `denied` and
 * another for every other code.
 */
#include "services/location/LocationError.h"

#include <string>

namespace location {

foundation::ErrorPtr makeLocationError(LocationErrorCode code) {
    const char* text = code == LocationErrorCode::denied
                           ? "The application is not allowed to use your location."
                           : "Your location could not be found.";
    return foundation::SimpleError::make(std::string(locationErrorDomain), static_cast<int>(code), text);
}

} // namespace location
