#pragma once

#include <concepts>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/JSONDateStrategy.h"
#include "foundation/JSONError.h"
#include "foundation/JSONValue.h"

namespace foundation {

/// How one C++ type maps to JSON. Specialised for the supported scalars and containers, for records
/// (types with `encode(KeyedEncoder&) const` and `static T decode(KeyedDecoder&)`) and for enums with
/// a raw-value table (see JSONRawValues.h). A specialisation has
///
///     static nlohmann::ordered_json encode(const T&, detail::CodingContext&);
///     static T decode(const JSONValue&, detail::CodingContext&);  // never sees null unless T is optional
///
/// and reports a bad value with `context.fail(...)`. The unspecialised template has neither, so a type
/// without a mapping is rejected at compile time.
template <typename T>
struct JSONValueCoder {};

namespace detail {

/// Where the coder is inside the document, for error texts: keys and list positions from the top.
/// Each component lives in the scope that entered it, linked to the one outside, so entering costs a few
/// stores and no allocation; the text is built only when a failure asks for it.
class CodingPath {
public:
    /// A key, or a list position when `key` is null.
    struct Component {
        const char* key;
        std::size_t sizeOrIndex;
    };

    /// Pops its component when it goes out of scope, also when a failure unwinds through it. The key
    /// must outlive the scope.
    class Scope {
    public:
        explicit Scope(CodingPath& path, Component component)
            : path_(path), outer_(path.innermost_), component_(component) {
            path_.innermost_ = this;
        }
        ~Scope() { path_.innermost_ = outer_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class CodingPath;
        CodingPath& path_;
        const Scope* outer_;
        Component component_;
    };

    CodingPath() = default;
    CodingPath(const CodingPath&) = delete;
    CodingPath& operator=(const CodingPath&) = delete;

    [[nodiscard]] Scope enter(std::string_view key) { return Scope(*this, {key.data() ? key.data() : "", key.size()}); }
    [[nodiscard]] Scope enter(std::size_t index) { return Scope(*this, {nullptr, index}); }

    /// "currently.temperature", "[2].city", "" at the top level.
    std::string description() const;

private:
    const Scope* innermost_ = nullptr;
};

/// A failure on the way through a document. Thrown by the value coders and caught by the top-level
/// calls of `JSONEncoder` and `JSONDecoder`, which turn it into a `JSONError`; it never leaves them.
class CodingFailure final : public std::exception {
public:
    CodingFailure(JSONErrorCode code, std::string codingPath, std::string_view reason)
        : code_(code), codingPath_(std::move(codingPath)), reason_(reason) {}

    const char* what() const noexcept override;
    ErrorPtr readingError() const { return JSONError::reading(code_, codingPath_, reason_); }
    ErrorPtr writingError() const { return JSONError::writing(code_, codingPath_, reason_); }

private:
    JSONErrorCode code_;
    std::string codingPath_;
    std::string reason_;
};

/// The state one encode or decode call carries through the document.
struct CodingContext {
    DateStrategy dates = DateStrategy::secondsSinceReferenceDate;
    CodingPath path;

    /// Stops the current encode or decode with `reason` ("is not a number") at the current path.
    [[noreturn]] void fail(JSONErrorCode code, std::string_view reason) const;
};

template <typename T>
inline constexpr bool isOptional = false;
template <typename T>
inline constexpr bool isOptional<std::optional<T>> = true;

template <typename T>
nlohmann::ordered_json encodeValue(const T& value, CodingContext& context);

template <typename T>
T decodeValue(const JSONValue& json, CodingContext& context);

// A value decoded straight into the place that receives it (given to `emplace_back`, or after
// `std::in_place`), with no move of a decoded temporary: records with strings cost as much to move as to make.
template <typename T>
struct DecodedInPlace {
    const JSONValue& json;
    CodingContext& context;
    operator T() const { return decodeValue<T>(json, context); }
};

} // namespace detail

/// A type `JSONEncoder` can write.
template <typename T>
concept JSONEncodable = requires(const T& value, detail::CodingContext& context) {
    { JSONValueCoder<T>::encode(value, context) } -> std::same_as<nlohmann::ordered_json>;
};

/// A type `JSONDecoder` can read.
template <typename T>
concept JSONDecodable = requires(const JSONValue& json, detail::CodingContext& context) {
    { JSONValueCoder<T>::decode(json, context) } -> std::same_as<T>;
};

} // namespace foundation
