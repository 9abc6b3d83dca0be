#pragma once

#include <string>
#include <string_view>

namespace foundation {

/// `text` (UTF-8 bytes) with every byte but the unreserved ones of URLs (letters, digits, "-", "_", ".",
/// "~") written as "%XX" in upper-case hex: safe as one query value or path segment, whatever it holds.
std::string percentEncoded(std::string_view text);

} // namespace foundation
