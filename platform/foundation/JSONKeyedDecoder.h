#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/JSONCodingContext.h"
#include "foundation/JSONValue.h"

namespace foundation {

/// Reads the keys of one JSON object; what a record's `decode` receives.
///
///     static Currently decode(foundation::KeyedDecoder& d) {
///         return {d.required<foundation::Date>("time"), d.optional<std::string>("icon")};
///     }
///
/// Keys the record does not ask for are ignored. A failed read stops the record's `decode` (by an
/// internal exception that `JSONDecoder` turns into its error), so a record never sees a half-read
/// value and needs no checks of its own. Do not catch exceptions around these calls.
class KeyedDecoder {
public:
    KeyedDecoder(const JSONValue& object, detail::CodingContext& context);
    KeyedDecoder(const KeyedDecoder&) = delete;
    KeyedDecoder& operator=(const KeyedDecoder&) = delete;

    /// The value under `key`. Fails when the key is missing, its value is null (unless `T` is itself
    /// optional) or the value does not read as a `T`.
    template <JSONDecodable T>
    T required(std::string_view key) const;

    /// The value under `key`, or nothing when the key is missing or its value is null. Fails when a
    /// value is there but does not read as a `T`.
    template <JSONDecodable T>
    std::optional<T> optional(std::string_view key) const;

    /// True when `key` is there with a value other than null.
    bool contains(std::string_view key) const;

    /// Fails the decoding at `key` for a reason of the record's own, worded as a predicate that follows
    /// "the value at <path>", such as "is not a known colour".
    [[noreturn]] void fail(std::string_view key, std::string_view reason) const;

private:
    // The value under `key`, valid until the next look-up; null when the key is missing.
    const JSONValue* find(std::string_view key) const;

    detail::CodingContext& context_;
    // The object, whose members are read where the document holds them, by their places from `first_` up to
    // `end_`.
    JSONValue object_;
    std::size_t first_ = 0;
    std::size_t end_ = 0;
    // Where the next look-up starts: a record reads its keys in the order it writes them, so each is found
    // at once.
    mutable std::size_t next_ = 0;
    // A bit of each key there (see the source), to answer most look-ups of a missing key at once; and the
    // bits more than one key has, whose keys may come again (the last of them counts).
    std::uint64_t keyBits_ = 0;
    std::uint64_t sharedBits_ = 0;
    mutable JSONValue found_;
};

} // namespace foundation

// The value coders and this class need each other; including them here lets a record header include
// only this file.
#include "foundation/JSONValueCoder.h"

template <foundation::JSONDecodable T>
T foundation::KeyedDecoder::required(std::string_view key) const {
    const auto scope = context_.path.enter(key);
    const JSONValue* value = find(key);
    if (value == nullptr) {
        context_.fail(JSONErrorCode::missingValue, "is missing");
    }
    return detail::decodeValue<T>(*value, context_);
}

template <foundation::JSONDecodable T>
std::optional<T> foundation::KeyedDecoder::optional(std::string_view key) const {
    const auto scope = context_.path.enter(key);
    const JSONValue* value = find(key);
    if (value == nullptr || value->isNull()) {
        return std::nullopt;
    }
    return std::optional<T>(std::in_place, detail::DecodedInPlace<T>{*value, context_});
}
