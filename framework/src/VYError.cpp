#include "stratocore/VYError.h"

#include <string>

#include "foundation/JSONRawValues.h"

namespace stratocore {

std::string_view rawValue(VYError error) {
    // Every case is in the table, so the lookup cannot miss.
    return *foundation::rawValueOf(error);
}

std::optional<VYError> vyErrorFromRawValue(std::string_view text) {
    return foundation::enumFromRawValue<VYError>(text);
}

foundation::ErrorPtr makeError(VYError error) {
    return foundation::SimpleError::make("stratocore.VYError", static_cast<int>(error), std::string(rawValue(error)));
}

} // namespace stratocore
