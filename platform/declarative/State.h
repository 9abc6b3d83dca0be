#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include "declarative/Binding.h"
#include "declarative/InstallScope.h"

namespace declarative {

/// A value a composite view keeps while its identity lasts: `State<int> selection{0};` as a member.
///
/// The first evaluation at an identity stores the member's initial value; later evaluations at the same
/// identity read the stored one (the initial value of the new copy is ignored); when the identity goes,
/// so does the value. Writing a different value re-evaluates the view on the next main-loop turn,
/// animated when written inside `withAnimation`. Copies (a closure's capture of the view) read and write
/// the same storage, also after the body ran. The member must lie directly in the view (or in a member
/// held by value), not behind a pointer. Main thread only.
template <typename T>
class State {
public:
    State(T initial = T{}) // NOLINT(google-explicit-constructor): `State<int> count{0};`
        : storage_(std::make_shared<detail::StateStorage<T>>(std::move(initial))) {}
    State(const State& other) : storage_(other.storage_) { bindToNode(); }
    State(State&& other) noexcept : storage_(other.storage_) { bindToNode(); }
    State& operator=(const State& other) {
        storage_ = other.storage_;
        return *this;
    }
    State& operator=(State&& other) noexcept {
        storage_ = other.storage_;
        return *this;
    }
    ~State() = default;

    const T& get() const { return storage_->value; }
    const T& operator*() const { return storage_->value; }
    const T* operator->() const { return &storage_->value; }
    /// Stores `value`; a value equal to the stored one changes nothing.
    void set(T value) const { assign(*storage_, std::move(value)); }
    /// A binding that reads and writes this state.
    Binding<T> binding() const {
        auto storage = storage_;
        return Binding<T>([storage] { return storage->value; },
                          [storage](T value) { assign(*storage, std::move(value)); });
    }

private:
    static void assign(detail::StateStorage<T>& storage, T value) {
        if constexpr (std::equality_comparable<T>) {
            if (storage.value == value) {
                return;
            }
        }
        storage.value = std::move(value);
        storage.didChange();
    }
    void bindToNode() {
        auto* scope = detail::InstallScope::enclosing(this);
        if (scope == nullptr) {
            return;
        }
        const auto initial = storage_;
        storage_ = std::static_pointer_cast<detail::StateStorage<T>>(
            scope->storage(this, [&initial] { return std::make_shared<detail::StateStorage<T>>(initial->value); }));
    }

    std::shared_ptr<detail::StateStorage<T>> storage_;
};

} // namespace declarative
