#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace declarative {

/// A two-way connection to a value kept somewhere else (a `State`, a model's property): controls read
/// and write through it. Copies refer to the same value. Main thread only.
template <typename T>
class Binding {
public:
    Binding(std::function<T()> getter, std::function<void(T)> setter)
        : getter_(std::move(getter)), setter_(std::move(setter)) {}
    /// A binding that always reads `value` and ignores writes.
    static Binding constant(T value) {
        return Binding([value] { return value; }, [](T) {});
    }
    T get() const { return getter_(); }
    T operator*() const { return getter_(); }
    void set(T value) const { setter_(std::move(value)); }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
};

} // namespace declarative
