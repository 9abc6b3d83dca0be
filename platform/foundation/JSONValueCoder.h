#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/Data.h"
#include "foundation/Date.h"
#include "foundation/JSONCodingContext.h"
#include "foundation/JSONKeyedDecoder.h"
#include "foundation/JSONKeyedEncoder.h"
#include "foundation/JSONRawValues.h"

namespace foundation {

/// A record that writes itself: `void encode(KeyedEncoder&) const`.
template <typename T>
concept EncodableRecord = requires(const T& value, KeyedEncoder& encoder) {
    { value.encode(encoder) } -> std::same_as<void>;
};

/// A record that reads itself: `static T decode(KeyedDecoder&)`.
template <typename T>
concept DecodableRecord = requires(KeyedDecoder& decoder) {
    { T::decode(decoder) } -> std::same_as<T>;
};

namespace detail {

// The non-template parts of the scalar coders, compiled once in the library.
double checkedFiniteNumber(const JSONValue& json, const CodingContext& context);
// Most numbers read are finite doubles: those are taken without a call.
inline double decodeFiniteNumber(const JSONValue& json, const CodingContext& context) {
    if (json.kind() == JSONValue::Kind::floating && std::isfinite(json.number())) {
        return json.number();
    }
    return checkedFiniteNumber(json, context);
}
std::int64_t decodeSignedInteger(const JSONValue& json, const CodingContext& context);
std::uint64_t decodeUnsignedInteger(const JSONValue& json, const CodingContext& context);
nlohmann::ordered_json encodeFiniteNumber(double value, const CodingContext& context);
std::string_view decodeString(const JSONValue& json, const CodingContext& context);
[[noreturn]] void failOutOfRange(const CodingContext& context);
void requireArray(const JSONValue& json, const CodingContext& context);
void requireObject(const JSONValue& json, const CodingContext& context);
// An object's members in key order, each key once with the last value the text gives it.
std::vector<std::pair<std::string_view, JSONValue>> lastOfEachKey(const JSONValue& object);

} // namespace detail

template <>
struct JSONValueCoder<bool> {
    static nlohmann::ordered_json encode(bool value, detail::CodingContext&) { return value; }
    static bool decode(const JSONValue& json, detail::CodingContext& context) {
        if (json.kind() != JSONValue::Kind::boolean) {
            context.fail(JSONErrorCode::typeMismatch, "is not true or false");
        }
        return json.boolean();
    }
};

/// Integers: a JSON number with no fractional part (3 and 3.0 and 3e0 alike) within the type's range.
template <std::integral T>
    requires(!std::same_as<T, bool>)
struct JSONValueCoder<T> {
    static nlohmann::ordered_json encode(T value, detail::CodingContext&) { return value; }
    static T decode(const JSONValue& json, detail::CodingContext& context) {
        if constexpr (std::is_signed_v<T>) {
            const std::int64_t wide = detail::decodeSignedInteger(json, context);
            if (std::in_range<T>(wide)) {
                return static_cast<T>(wide);
            }
        } else {
            const std::uint64_t wide = detail::decodeUnsignedInteger(json, context);
            if (std::in_range<T>(wide)) {
                return static_cast<T>(wide);
            }
        }
        detail::failOutOfRange(context);
    }
};

/// Doubles: any finite JSON number, integer literals included.
template <>
struct JSONValueCoder<double> {
    static nlohmann::ordered_json encode(double value, detail::CodingContext& context) {
        return detail::encodeFiniteNumber(value, context);
    }
    static double decode(const JSONValue& json, detail::CodingContext& context) {
        return detail::decodeFiniteNumber(json, context);
    }
};

template <>
struct JSONValueCoder<std::string> {
    static nlohmann::ordered_json encode(const std::string& value, detail::CodingContext&) { return value; }
    static std::string decode(const JSONValue& json, detail::CodingContext& context) {
        return std::string(detail::decodeString(json, context));
    }
};

/// Data: a Base64 string (see Base64.h). Any `std::vector<std::uint8_t>` is data, never a list of numbers.
template <>
struct JSONValueCoder<Data> {
    static nlohmann::ordered_json encode(const Data& value, detail::CodingContext& context);
    static Data decode(const JSONValue& json, detail::CodingContext& context);
};

/// Dates: a JSON number of seconds since the epoch of the context's `DateStrategy`.
template <>
struct JSONValueCoder<Date> {
    static nlohmann::ordered_json encode(Date value, detail::CodingContext& context);
    static Date decode(const JSONValue& json, detail::CodingContext& context);
};

/// Optionals: null when absent. Records leave absent optionals out instead (see `KeyedEncoder`).
template <typename T>
struct JSONValueCoder<std::optional<T>> {
    static nlohmann::ordered_json encode(const std::optional<T>& value, detail::CodingContext& context)
        requires JSONEncodable<T>
    {
        return value ? detail::encodeValue(*value, context) : nlohmann::ordered_json(nullptr);
    }
    static std::optional<T> decode(const JSONValue& json, detail::CodingContext& context)
        requires JSONDecodable<T>
    {
        if (json.isNull()) {
            return std::nullopt;
        }
        return detail::decodeValue<T>(json, context);
    }
};

/// Lists: a JSON array, elements in order; one bad element fails the list.
template <typename T>
    requires(!std::same_as<T, std::uint8_t>)
struct JSONValueCoder<std::vector<T>> {
    static nlohmann::ordered_json encode(const std::vector<T>& values, detail::CodingContext& context)
        requires JSONEncodable<T>
    {
        auto array = nlohmann::ordered_json::array();
        for (std::size_t index = 0; index < values.size(); ++index) {
            const auto scope = context.path.enter(index);
            array.push_back(detail::encodeValue<T>(values[index], context));
        }
        return array;
    }
    static std::vector<T> decode(const JSONValue& json, detail::CodingContext& context)
        requires JSONDecodable<T>
    {
        detail::requireArray(json, context);
        std::vector<T> values;
        const auto elements = json.elements();
        values.reserve(elements.size());
        for (std::size_t index = 0; index < elements.size(); ++index) {
            const auto scope = context.path.enter(index);
            values.emplace_back(detail::DecodedInPlace<T>{elements[index], context});
        }
        return values;
    }
};

/// String-keyed maps: a JSON object. Written in key order; absent optional values are written as null.
template <typename T>
struct JSONValueCoder<std::map<std::string, T>> {
    static nlohmann::ordered_json encode(const std::map<std::string, T>& values, detail::CodingContext& context)
        requires JSONEncodable<T>
    {
        auto object = nlohmann::ordered_json::object();
        for (const auto& [key, value] : values) {
            const auto scope = context.path.enter(std::string_view(key));
            object[key] = detail::encodeValue<T>(value, context);
        }
        return object;
    }
    static std::map<std::string, T> decode(const JSONValue& json, detail::CodingContext& context)
        requires JSONDecodable<T>
    {
        detail::requireObject(json, context);
        std::map<std::string, T> values;
        for (const auto& [key, value] : detail::lastOfEachKey(json)) {
            const auto scope = context.path.enter(key);
            values.emplace(key, detail::decodeValue<T>(value, context));
        }
        return values;
    }
};

/// Enums with a raw-value table: the raw value (see JSONRawValues.h).
template <RawValueEnum E>
struct JSONValueCoder<E> {
    static nlohmann::ordered_json encode(E value, detail::CodingContext& context) {
        const auto raw = rawValueOf(value);
        if (!raw) {
            context.fail(JSONErrorCode::unencodableValue, "is not one of the known values");
        }
        return *raw;
    }
    static E decode(const JSONValue& json, detail::CodingContext& context) {
        using Raw = RawValueType<E>;
        using Decoded = std::conditional_t<std::is_integral_v<Raw>, Raw, std::string>;
        const auto member = enumFromRawValue<E>(JSONValueCoder<Decoded>::decode(json, context));
        if (!member) {
            context.fail(JSONErrorCode::invalidValue, "is not one of the known values");
        }
        return *member;
    }
};

/// Records: a JSON object written and read by the record's own `encode` and `decode`.
template <typename T>
    requires(EncodableRecord<T> || DecodableRecord<T>)
struct JSONValueCoder<T> {
    static nlohmann::ordered_json encode(const T& value, detail::CodingContext& context)
        requires EncodableRecord<T>
    {
        auto object = nlohmann::ordered_json::object();
        KeyedEncoder encoder(object, context);
        value.encode(encoder);
        return object;
    }
    static T decode(const JSONValue& json, detail::CodingContext& context)
        requires DecodableRecord<T>
    {
        detail::requireObject(json, context);
        KeyedDecoder decoder(json, context);
        return T::decode(decoder);
    }
};

template <typename T>
nlohmann::ordered_json detail::encodeValue(const T& value, CodingContext& context) {
    return JSONValueCoder<T>::encode(value, context);
}

template <typename T>
T detail::decodeValue(const JSONValue& json, CodingContext& context) {
    if (!isOptional<T> && json.isNull()) {
        context.fail(JSONErrorCode::nullValue, "is null");
    }
    return JSONValueCoder<T>::decode(json, context);
}

} // namespace foundation
