#pragma once

#include <optional>

#include "foundation/Date.h"

namespace weather {

/// The Sun's rise and set on one local day. Either is absent on days without that event (polar day and
/// polar night).
struct SunEvents {
    std::optional<foundation::Date> sunrise;
    std::optional<foundation::Date> sunset;

    friend bool operator==(const SunEvents&, const SunEvents&) = default;
};

} // namespace weather
