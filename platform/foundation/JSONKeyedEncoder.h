#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/JSONCodingContext.h"

namespace foundation {

/// Writes the keys of one JSON object; what a record's `encode` receives.
///
///     void encode(foundation::KeyedEncoder& e) const { e("time", time); e("icon", icon); }
///
/// Keys are written in the order of the calls. An absent `std::optional` writes nothing (no null). Writing
/// a key twice keeps its first position and the last value. A value without a JSON form (a non-finite
/// number, for one) fails the whole `JSONEncoder::encode` call.
class KeyedEncoder {
public:
    KeyedEncoder(nlohmann::ordered_json& object, detail::CodingContext& context) : object_(object), context_(context) {}

    /// Writes `value` under `key`, or nothing for an absent optional.
    template <JSONEncodable T>
    void operator()(std::string_view key, const T& value);

    /// Writes a string literal or view under `key`.
    void operator()(std::string_view key, std::string_view text) { object_[std::string(key)] = text; }

private:
    nlohmann::ordered_json& object_;
    detail::CodingContext& context_;
};

} // namespace foundation

// The value coders and this class need each other; including them here lets a record header include
// only this file.
#include "foundation/JSONValueCoder.h"

template <foundation::JSONEncodable T>
void foundation::KeyedEncoder::operator()(std::string_view key, const T& value) {
    if constexpr (detail::isOptional<T>) {
        if (!value) {
            return;
        }
    }
    const auto scope = context_.path.enter(key);
    object_[std::string(key)] = detail::encodeValue(value, context_);
}
