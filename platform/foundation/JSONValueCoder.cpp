/*
 * Implements the library-side parts of the scalar coders and the Data and Date coders. Number
 * decoders check the value's kind first, then read it by kind: the 64-bit integer kinds are
 * range-checked directly, while a floating value must be finite and whole and inside the target
 * range before it is cast. Every failure goes through the context's fail with an error code and a
 * short message. lastOfEachKey settles duplicate object keys for the map coder.
 */
#include "foundation/JSONValueCoder.h"

#include <algorithm>
#include <cmath>

#include "foundation/Base64.h"

namespace foundation {
namespace detail {
namespace {

// 2^63 and 2^64 are exact doubles; every double below them converts to the integer type without overflow.
constexpr double twoToThe63 = 9223372036854775808.0;
constexpr double twoToThe64 = 18446744073709551616.0;

void requireNumber(const JSONValue& json, const CodingContext& context) {
    // Booleans are kept apart from numbers, so `true` never passes as 1.
    if (!json.isNumber()) {
        context.fail(JSONErrorCode::typeMismatch, "is not a number");
    }
}

// A JSON integer literal too large for 64 bits arrives as a double, and 3.0 or 1e2 name whole numbers
// too; both are taken when the value is whole.
double wholeNumber(const JSONValue& json, const CodingContext& context) {
    const double value = json.number();
    if (!std::isfinite(value)) {
        context.fail(JSONErrorCode::invalidValue, "is not a finite number");
    }
    // For example 3.0 passes and 2.5 fails, since trunc gives 2.0; infinity is refused first,
    // because trunc would return it unchanged.
    if (std::trunc(value) != value) {
        context.fail(JSONErrorCode::invalidValue, "is not a whole number");
    }
    return value;
}

} // namespace

double checkedFiniteNumber(const JSONValue& json, const CodingContext& context) {
    requireNumber(json, context);
    const double value = json.number();
    if (!std::isfinite(value)) {
        context.fail(JSONErrorCode::invalidValue, "is not a finite number");
    }
    return value;
}

std::int64_t decodeSignedInteger(const JSONValue& json, const CodingContext& context) {
    requireNumber(json, context);
    // in_range refuses anything above 2^63 - 1, so 9223372036854775808 fails here as out of range.
    if (json.kind() == JSONValue::Kind::unsignedInteger) {
        const auto value = json.unsignedInteger();
        if (!std::in_range<std::int64_t>(value)) {
            failOutOfRange(context);
        }
        return static_cast<std::int64_t>(value);
    }
    if (json.kind() == JSONValue::Kind::signedInteger) {
        return json.signedInteger();
    }
    // A floating value such as 1e18 reaches here. It must be whole and then lie in [-2^63, 2^63):
    // -2^63 is exact and fits, while 2^63 is one past the largest int64 and does not.
    const double value = wholeNumber(json, context);
    if (value < -twoToThe63 || value >= twoToThe63) {
        failOutOfRange(context);
    }
    return static_cast<std::int64_t>(value);
}

std::uint64_t decodeUnsignedInteger(const JSONValue& json, const CodingContext& context) {
    requireNumber(json, context);
    if (json.kind() == JSONValue::Kind::unsignedInteger) {
        return json.unsignedInteger();
    }
    if (json.kind() == JSONValue::Kind::signedInteger) {
        const auto value = json.signedInteger();
        // A negative literal such as -1 has no unsigned counterpart.
        if (value < 0) {
            failOutOfRange(context);
        }
        return static_cast<std::uint64_t>(value);
    }
    // 1e19 is whole and below 2^64, so it decodes to 10000000000000000000; -1.0 and 1.9e19 fail as
    // out of range.
    const double value = wholeNumber(json, context);
    if (value < 0.0 || value >= twoToThe64) {
        failOutOfRange(context);
    }
    return static_cast<std::uint64_t>(value);
}

nlohmann::ordered_json encodeFiniteNumber(double value, const CodingContext& context) {
    // JSON has no literal for NaN or infinity; nlohmann would quietly write null.
    if (!std::isfinite(value)) {
        context.fail(JSONErrorCode::unencodableValue, "is not a finite number");
    }
    return value;
}

std::string_view decodeString(const JSONValue& json, const CodingContext& context) {
    if (json.kind() != JSONValue::Kind::string) {
        context.fail(JSONErrorCode::typeMismatch, "is not text");
    }
    return json.string();
}

void failOutOfRange(const CodingContext& context) {
    context.fail(JSONErrorCode::invalidValue, "is out of range");
}

void requireArray(const JSONValue& json, const CodingContext& context) {
    if (json.kind() != JSONValue::Kind::array) {
        context.fail(JSONErrorCode::typeMismatch, "is not a list");
    }
}

void requireObject(const JSONValue& json, const CodingContext& context) {
    if (json.kind() != JSONValue::Kind::object) {
        context.fail(JSONErrorCode::typeMismatch, "is not an object");
    }
}

std::vector<std::pair<std::string_view, JSONValue>> lastOfEachKey(const JSONValue& object) {
    auto members = object.members();
    // Stable, so that of equal keys the last stays last.
    std::stable_sort(members.begin(), members.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    // Example: a:1, b:2, a:3 sorts to a:1, a:3, b:2. Walking backwards, unique keeps the first of
    // each run (b:2, then a:3) and packs them at the vector's back, so erasing up to last.base()
    // leaves a:3, b:2.
    const auto last = std::unique(members.rbegin(), members.rend(),
                                  [](const auto& left, const auto& right) { return left.first == right.first; });
    members.erase(members.begin(), last.base());
    return members;
}

} // namespace detail

nlohmann::ordered_json JSONValueCoder<Data>::encode(const Data& value, detail::CodingContext&) {
    return base64EncodedString(value);
}

Data JSONValueCoder<Data>::decode(const JSONValue& json, detail::CodingContext& context) {
    // A non-string fails in decodeString before any decoding; text that base64Decoded cannot read
    // yields an empty result and the invalidValue error.
    auto bytes = base64Decoded(detail::decodeString(json, context));
    if (!bytes) {
        context.fail(JSONErrorCode::invalidValue, "is not valid Base64 data");
    }
    return std::move(*bytes);
}

nlohmann::ordered_json JSONValueCoder<Date>::encode(Date value, detail::CodingContext& context) {
    // The context's strategy picks the epoch, and encodeFiniteNumber refuses a non-finite
    // interval. decode reads the number back through the same branch, using the one-argument Date
    // constructor for the reference-date case.
    const double seconds = context.dates == DateStrategy::secondsSince1970 ? value.timeIntervalSince1970()
                                                                           : value.timeIntervalSinceReferenceDate();
    return detail::encodeFiniteNumber(seconds, context);
}

Date JSONValueCoder<Date>::decode(const JSONValue& json, detail::CodingContext& context) {
    const double seconds = detail::decodeFiniteNumber(json, context);
    return context.dates == DateStrategy::secondsSince1970 ? Date::fromTimeIntervalSince1970(seconds) : Date(seconds);
}

} // namespace foundation
