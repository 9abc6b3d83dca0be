#pragma once

#include <concepts>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace foundation {

/// An enum coded as its raw value. The enum's author declares one table, next to the enum so that
/// argument-dependent lookup finds it, pairing each case with an integer or a string:
///
///     enum class Units { metric, imperial };
///     constexpr auto rawValues(Units) {
///         return std::to_array<std::pair<Units, int>>({{Units::metric, 0}, {Units::imperial, 1}});
///     }
///
/// The JSON form is the raw value; reading a raw value no case has fails, and so does writing a value
/// that is not in the table.
template <typename E>
concept RawValueEnum = std::is_enum_v<E> && requires(E value) {
    { rawValues(value).begin()->first } -> std::convertible_to<E>;
    rawValues(value).begin()->second;
};

/// The raw-value type of a `RawValueEnum`: an integer type or something that reads as a string.
template <RawValueEnum E>
using RawValueType = std::remove_cvref_t<decltype(rawValues(E{}).begin()->second)>;

/// The raw value of `value`, or nothing when its table has no entry for it.
template <RawValueEnum E>
constexpr std::optional<RawValueType<E>> rawValueOf(E value) {
    for (const auto& [member, raw] : rawValues(value)) {
        if (member == value) {
            return raw;
        }
    }
    return std::nullopt;
}

/// The case whose raw value is `raw`, or nothing: `enumFromRawValue<Units>(2)` is nothing.
template <RawValueEnum E, typename R>
constexpr std::optional<E> enumFromRawValue(const R& raw) {
    for (const auto& [member, candidate] : rawValues(E{})) {
        if (candidate == raw) {
            return member;
        }
    }
    return std::nullopt;
}

} // namespace foundation
