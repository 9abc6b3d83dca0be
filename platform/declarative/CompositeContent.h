#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <typeindex>

#include "declarative/AnyView.h"
#include "declarative/InstallScope.h"
#include "declarative/ViewContent.h"

namespace declarative::detail {

/// A copy of a composite view made inside its node, so that its members bind to the node (see
/// `InstallScope`). Lives while the body is evaluated.
template <typename V>
class InstalledCopy {
public:
    InstalledCopy(ViewNode& node, const V& source) : storage_(std::make_unique<Storage>()) {
        InstallScope scope(node, storage_->bytes, sizeof(V));
        view_ = new (storage_->bytes) V(source);
    }
    ~InstalledCopy() { view_->~V(); }
    InstalledCopy(const InstalledCopy&) = delete;
    InstalledCopy& operator=(const InstalledCopy&) = delete;
    const V& view() const { return *view_; }

private:
    struct Storage {
        alignas(V) std::byte bytes[sizeof(V)];
    };
    std::unique_ptr<Storage> storage_;
    V* view_ = nullptr;
};

/// A composite view's description: its value, whose body the evaluator runs at each evaluation.
template <typename V>
class CompositeContent final : public ViewContent {
public:
    explicit CompositeContent(V view) : view_(std::move(view)) {}
    std::type_index identityType() const override { return typeid(V); }
    Children evaluateChildren(ViewNode& node) const override {
        const InstalledCopy<V> copy(node, view_);
        return {AnyView(copy.view().body())};
    }

private:
    V view_;
};

} // namespace declarative::detail
