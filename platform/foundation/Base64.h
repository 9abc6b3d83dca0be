#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/Data.h"

namespace foundation {

/// The bytes as Base64 text: the standard alphabet (A-Z, a-z, 0-9, '+', '/'), padded with '=' to a
/// multiple of four characters, no line breaks. Empty data gives the empty string.
std::string base64EncodedString(const Data& data);

/// The bytes of Base64 text, or nothing when the text is not in the exact form `base64EncodedString`
/// writes: only the standard alphabet, a length that is a multiple of four, at most two '=' and only at
/// the end, and unused bits of the last character zero. Whitespace and the URL-safe alphabet are
/// rejected, so one byte string has exactly one accepted text.
std::optional<Data> base64Decoded(std::string_view text);

} // namespace foundation
