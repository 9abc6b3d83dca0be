#pragma once

#include <optional>
#include <string_view>

namespace device::detail {

/// A decimal number written the plain way ("12", "-0.5", "3e2"), finite, with nothing around it;
/// none for anything else (a sign alone, "inf", "nan", hex, spaces).
std::optional<double> parseFiniteNumber(std::string_view text);

/// True when `text` is valid UTF-8 without control characters (tabs included): what may be typed.
bool isPrintableUtf8(std::string_view text);

} // namespace device::detail
