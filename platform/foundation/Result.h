#pragma once

#include <utility>
#include <variant>

#include "foundation/Error.h"

namespace foundation {

/// The value of a fallible operation: either a `T` or the error that prevented it.
///
///     Result<int> parsed = parseCount(text);
///     if (!parsed) { print(parsed.error()->localizedDescription()); return; }
///     use(*parsed);
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : storage_(std::in_place_index<0>, std::move(value)) {}
    Result(ErrorPtr error) : storage_(std::in_place_index<1>, std::move(error)) {}

    bool hasValue() const { return storage_.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    /// The value; calling these on a failure is a programming error.
    T& value() & { return std::get<0>(storage_); }
    const T& value() const& { return std::get<0>(storage_); }
    T&& value() && { return std::get<0>(std::move(storage_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    /// The error, or null on success.
    const ErrorPtr& error() const {
        static const ErrorPtr none;
        return hasValue() ? none : std::get<1>(storage_);
    }

    template <typename U>
    T valueOr(U&& fallback) const& {
        return hasValue() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

private:
    std::variant<T, ErrorPtr> storage_;
};

/// The outcome of a fallible operation that yields nothing: success, or the error.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(ErrorPtr error) : error_(std::move(error)) {}

    static Result success() { return {}; }

    bool hasValue() const { return error_ == nullptr; }
    explicit operator bool() const { return hasValue(); }
    const ErrorPtr& error() const { return error_; }

private:
    ErrorPtr error_;
};

} // namespace foundation
