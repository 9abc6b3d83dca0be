#pragma once

#include <functional>
#include <utility>

#include "observation/ObservableObject.h"
#include "observation/Signal.h"

namespace observation {

/// A stored value of an observable object that announces every write before it happens.
///
/// Declared as a member and given its owner: `Published<int> count{*this, 0};`. Each write (`set`,
/// assignment, `modify`) first sends the owner's `objectWillChange()`, then this value's own publisher
/// (its new value), then stores; so an observer that reads the value in its callback sees the old one.
/// An unchanged value is announced and stored like any other. If a callback destroys the owner, the
/// write stops there. Main thread only.
template <typename T>
class Published {
public:
    Published(ObservableObject& owner, T initial) : owner_(owner), value_(std::move(initial)) {}
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    /// The stored value; inside a will-change callback, still the old one.
    const T& get() const { return value_; }
    operator const T&() const { return value_; }
    /// Reads a member of the stored value: `weather.data->units`.
    const T* operator->() const { return &value_; }

    /// Announces, then stores `value`.
    void set(T value) {
        if (!owner_.objectWillChange().send()) {
            return;
        }
        if (!values_.send(value)) {
            return;
        }
        value_ = std::move(value);
    }

    Published& operator=(T value) {
        set(std::move(value));
        return *this;
    }

    /// Changes part of the value in place: `change` receives a copy to edit, which is then written as
    /// `set` writes, announcement first. `change` runs before the announcement.
    template <typename Change>
    void modify(Change&& change) {
        T edited = value_;
        std::forward<Change>(change)(edited);
        set(std::move(edited));
    }

    /// The value's own publisher: `callback` receives the current value at once, then each new value
    /// just before it is stored.
    Subscription subscribe(std::function<void(const T&)> callback) {
        auto subscription = values_.subscribe(callback);
        callback(value_);
        return subscription;
    }

private:
    ObservableObject& owner_;
    T value_;
    Signal<const T&> values_;
};

} // namespace observation
