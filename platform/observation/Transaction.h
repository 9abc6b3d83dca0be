#pragma once

#include <optional>
#include <utility>

#include "observation/Animation.h"

namespace observation {

/// The animation that applies to the changes being made right now.
///
/// `withAnimation` opens a transaction around its body; observers read `Transaction::current()` in their
/// will-change callbacks to learn whether, and how, the change they are told about should animate.
/// Main thread only: each thread has its own current transaction, and only the main thread's means
/// anything to views.
class Transaction {
public:
    /// The animation of the innermost open transaction, or nothing outside any.
    static std::optional<Animation> current();

    /// Makes `animation` current for its lifetime and restores the previous one after; an empty
    /// animation opens a transaction without animation. Not movable: it is a scope.
    class Scope {
    public:
        explicit Scope(std::optional<Animation> animation);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::optional<Animation> previous_;
    };
};

/// Runs `body` at once, with every change announced inside it marked as animated with `animation`;
/// returns what `body` returns. Nested calls: the inner animation applies inside, the outer one again
/// after it. Main thread only.
template <typename Body>
decltype(auto) withAnimation(Animation animation, Body&& body) {
    Transaction::Scope scope(animation);
    return std::forward<Body>(body)();
}

/// `withAnimation` with the default animation (easeInOut, 0.35 s).
template <typename Body>
decltype(auto) withAnimation(Body&& body) {
    return withAnimation(Animation::defaultAnimation(), std::forward<Body>(body));
}

} // namespace observation
