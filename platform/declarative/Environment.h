#pragma once

#include <optional>
#include <utility>

#include "declarative/EnvironmentValues.h"
#include "declarative/InstallScope.h"

namespace declarative {

/// An environment value a composite view reads: `Environment<OpenURLAction> openURL{&EnvironmentValues::openURL};`
/// as a member. Bound to the environment at the view's place at each evaluation; copies keep the value.
template <typename T>
class Environment {
public:
    explicit Environment(T EnvironmentValues::*member) : member_(member) {}
    Environment(const Environment& other) : member_(other.member_), value_(other.value_) {
        if (auto* scope = detail::InstallScope::enclosing(this)) {
            value_ = scope->environment().*member_;
        }
    }
    Environment& operator=(const Environment&) = default;
    ~Environment() = default;

    /// The bound value, or the default environment's outside any view.
    T get() const { return value_ ? *value_ : EnvironmentValues{}.*member_; }
    T operator*() const { return get(); }
    /// Calls the value (for actions such as `openURL`).
    template <typename... Args>
    decltype(auto) operator()(Args&&... args) const {
        return get()(std::forward<Args>(args)...);
    }

private:
    T EnvironmentValues::*member_;
    std::optional<T> value_;
};

} // namespace declarative
