#pragma once

#include <string_view>

#include "foundation/Error.h"

namespace location {

inline constexpr std::string_view locationErrorDomain = "location";

/// Why the device gave no position.
enum class LocationErrorCode {
    /// The position could not be found for now (a source's failure).
    locationUnknown = 0,
    /// The user did not let the application use the position.
    denied = 1,
};

/// An error of `locationErrorDomain` with `code` and a sentence for people.
foundation::ErrorPtr makeLocationError(LocationErrorCode code);

} // namespace location
