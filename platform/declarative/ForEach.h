#pragma once

#include <utility>

#include "declarative/AnyView.h"
#include "declarative/ExplicitId.h"
#include "declarative/Views.h"

namespace declarative {

/// One view per element of `range`, each identified by `id(element)` rather than by its position, so a
/// view keeps its state when elements are inserted or moved before it. The views join the container
/// around the `ForEach` as its children.
template <typename Range, typename IdFunction, typename Builder>
AnyView ForEach(const Range& range, IdFunction id, Builder build) {
    Children children;
    for (const auto& element : range) {
        children.push_back(AnyView(build(element)).identified(ExplicitId::of(id(element))));
    }
    return Group(std::move(children));
}

/// Elements that are their own identity: `ForEach(std::views::iota(0, count), [](int i) { ... })`.
template <typename Range, typename Builder>
AnyView ForEach(const Range& range, Builder build) {
    return ForEach(range, [](const auto& element) { return element; }, std::move(build));
}

} // namespace declarative
