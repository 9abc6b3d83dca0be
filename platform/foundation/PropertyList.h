#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/Data.h"
#include "foundation/Date.h"

namespace foundation {

/// One value that the defaults store can hold: a Boolean, a 64-bit integer, a double, a string, data, a
/// date, an array of values or a dictionary of values under string keys.
///
/// A plain value that always holds exactly one of these kinds. The kinds never blur: a Boolean is not an
/// integer (true is not 1), an integer is not a double, and equality compares the kind first, so
/// `PropertyList(1) != PropertyList(true)` and `PropertyList(1) != PropertyList(1.0)`.
///
///     PropertyList picks = PropertyList::Array{"Paris", "Rome"};
///     if (const auto* list = picks.asArray()) { use(list->size()); }
class PropertyList {
public:
    using Array = std::vector<PropertyList>;
    using Dictionary = std::map<std::string, PropertyList, std::less<>>;

    /// The kinds, in the order of the variant's alternatives.
    enum class Kind { boolean, integer, real, string, data, date, array, dictionary };

    /// Booleans take only `bool`; a pointer or another type never turns into one by accident.
    template <typename T>
    requires std::same_as<T, bool> PropertyList(T value) : value_(value) {}

    /// Any signed integer type, and unsigned types narrower than 64 bits (their values all fit).
    template <typename T>
    requires std::integral<T> &&(!std::same_as<T, bool>)&&(std::signed_integral<T> || sizeof(T) < 8)
        PropertyList(T value)
        : value_(static_cast<std::int64_t>(value)) {}

    PropertyList(double value) : value_(value) {}
    PropertyList(std::string value) : value_(std::move(value)) {}
    PropertyList(std::string_view value) : value_(std::string(value)) {}
    PropertyList(const char* value) : value_(std::string(value)) {}
    PropertyList(Data value) : value_(std::move(value)) {}
    PropertyList(Date value) : value_(value) {}
    PropertyList(Array value) : value_(std::move(value)) {}
    /// An array of strings, the counterpart of `UserDefaults::stringArray`.
    PropertyList(const std::vector<std::string>& strings) : value_(Array(strings.begin(), strings.end())) {}
    PropertyList(Dictionary value) : value_(std::move(value)) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }

    /// The value when it is of that kind, else none. No accessor converts between kinds.
    std::optional<bool> asBool() const { return scalar<bool>(); }
    std::optional<std::int64_t> asInteger() const { return scalar<std::int64_t>(); }
    std::optional<double> asDouble() const { return scalar<double>(); }
    std::optional<Date> asDate() const { return scalar<Date>(); }

    /// The held string, data, array or dictionary, or null when the value is of another kind. The pointer
    /// is valid while this value lives and is not assigned to.
    const std::string* asString() const { return std::get_if<std::string>(&value_); }
    const Data* asData() const { return std::get_if<Data>(&value_); }
    const Array* asArray() const { return std::get_if<Array>(&value_); }
    const Dictionary* asDictionary() const { return std::get_if<Dictionary>(&value_); }

    /// Moves the held value out when it is a `T` (one of the kinds' types), leaving this value in a valid
    /// but unspecified state of the same kind; none otherwise. Spares copying large data.
    template <typename T>
    std::optional<T> take() && {
        if (T* held = std::get_if<T>(&value_)) {
            return std::move(*held);
        }
        return std::nullopt;
    }

    /// Calls `visitor` with the held value as a `const bool&`, `const std::int64_t&`, `const double&`,
    /// `const std::string&`, `const Data&`, `const Date&`, `const Array&` or `const Dictionary&`.
    template <typename Visitor>
    decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), value_);
    }

    /// Equal when both are of the same kind and hold equal values (doubles compare as doubles, so NaN is
    /// never equal to itself).
    bool operator==(const PropertyList& other) const = default;

private:
    template <typename T>
    std::optional<T> scalar() const {
        if (const T* held = std::get_if<T>(&value_)) {
            return *held;
        }
        return std::nullopt;
    }

    std::variant<bool, std::int64_t, double, std::string, Data, Date, Array, Dictionary> value_;
};

} // namespace foundation
