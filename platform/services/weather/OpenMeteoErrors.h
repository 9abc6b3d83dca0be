#pragma once

#include <string_view>

#include "foundation/Error.h"

namespace weather::detail {

/// The error for an answer with a status other than 200, or a 200 that carries the service's error body.
/// The service's `reason` is repeated only when `isShowableReason` accepts it.
foundation::ErrorPtr statusError(long status, std::string_view body, std::string_view apiKey);

/// Whether a reason from the service may appear in an error text: a short line of printable text with
/// nothing that looks like an address, a query string or a key (and not containing `apiKey`).
bool isShowableReason(std::string_view reason, std::string_view apiKey);

} // namespace weather::detail
