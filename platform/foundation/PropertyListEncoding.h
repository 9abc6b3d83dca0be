#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "foundation/Data.h"
#include "foundation/PropertyList.h"

namespace foundation {

/// The binary form in which the defaults store keeps a value. It starts with a format byte (now 1) so a
/// later release can change it; after that, each value is a tag byte and its payload:
///
///     0 false   1 true   2 integer (8 bytes, little-endian two's complement)   3 double (8 bytes, IEEE 754)
///     4 string, 5 data (varint length, bytes)   6 date (8-byte double, seconds since 2001)
///     7 array (varint count, values)   8 dictionary (varint count, then key as a string payload, value)
///
/// Varints are unsigned LEB128. Dictionary keys are written in ascending order.
Data encodePropertyList(const PropertyList& value);
/// The same into `bytes`, replacing what they held but keeping their capacity, so a caller that writes
/// large values often allocates (and faults in) their memory once.
void encodePropertyList(const PropertyList& value, Data& bytes);
/// What `encodePropertyList` writes into `bytes` for data holding `data`, without making that value.
void encodeData(std::span<const std::uint8_t> data, Data& bytes);

/// Decodes what `encodePropertyList` wrote. None for anything else: another format byte, an unknown tag,
/// a length past the end, trailing bytes, a repeated dictionary key, or nesting deeper than 256 levels.
std::optional<PropertyList> decodePropertyList(std::span<const std::uint8_t> bytes);

/// An encoded value seen where its bytes lie: the payload of data or a string without a copy of it, any
/// other kind only as `other`.
struct EncodedValue {
    enum class Kind { data, string, other };
    Kind kind;
    /// The bytes of the data or the string's UTF-8; empty for `other`.
    std::span<const std::uint8_t> payload;
};

/// `bytes` seen as an `EncodedValue`; none where `decodePropertyList` gives none.
std::optional<EncodedValue> viewPropertyList(std::span<const std::uint8_t> bytes);

} // namespace foundation
