#pragma once

#include <optional>

#include "foundation/Date.h"

namespace weather {

/// The Sun's rise and set on one local day. Either is absent on days without that event (polar day and
/// polar night).
struct SunEvents {
    /// The moment the Sun rises, or none.
    std::optional<foundation::Date> sunrise;
    /// The moment the Sun sets, or none.
    std::optional<foundation::Date> sunset;

    friend bool operator==(const SunEvents&, const SunEvents&) = default;
};

} // namespace weather
