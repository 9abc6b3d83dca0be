#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <typeindex>

namespace declarative {

/// A value that identifies a view explicitly (`id(...)`, `ForEach`): its type and its hash. Values of
/// different types never match; equal values of one type always do.
struct ExplicitId {
    std::type_index type = typeid(void);
    std::size_t hash = 0;

    template <typename T>
        requires requires(const T& value) {
            { std::hash<T>{}(value) } -> std::convertible_to<std::size_t>;
        }
    static ExplicitId of(const T& value) {
        return {typeid(T), std::hash<T>{}(value)};
    }
    bool operator==(const ExplicitId&) const = default;
};

} // namespace declarative
