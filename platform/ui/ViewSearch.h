#pragma once

#include <memory>

#include "ui/View.h"

namespace ui {

/// The first view of type `T` in `view`'s subtree, depth first and `view` itself included; null for none.
template <typename T>
std::shared_ptr<T> firstInSubtree(const std::shared_ptr<View>& view) {
    if (auto found = std::dynamic_pointer_cast<T>(view)) {
        return found;
    }
    for (const auto& subview : view->subviews()) {
        if (auto found = firstInSubtree<T>(subview)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace ui
