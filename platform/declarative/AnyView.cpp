/*
 * Builds `AnyView` values, including the empty default and the optional case, and applies a
 * modifier to a view either through its content's own per-element expansion or to the whole view,
 * keeping each child's explicit identity.
 */
#include "declarative/AnyView.h"

#include "declarative/Views.h"

namespace declarative {

AnyView::AnyView() : AnyView(EmptyView()) {}

AnyView AnyView::fromOptional(std::optional<AnyView> view) {
    return view ? std::move(*view) : EmptyView();
}

AnyView::AnyView(std::shared_ptr<const detail::ViewContent> content) : content_(std::move(content)) {}

namespace detail {

std::optional<AnyView>
ViewContent::modifyingEach(const std::function<AnyView(const AnyView&)>& /*modify*/) const {
    // The base content has no per-element expansion; `nullopt` makes `modifyEach` modify the view
    // as a whole.
    return std::nullopt;
}

AnyView modifyEach(const AnyView& view, const std::function<AnyView(const AnyView&)>& modify) {
    if (auto each = view.content()->modifyingEach(modify)) {
        return std::move(*each);
    }
    // Reached when the content returned `nullopt`: the modifier wraps the view itself.
    return modify(view);
}

Children modifyEach(const Children& children, const std::function<AnyView(const AnyView&)>& modify) {
    Children modified;
    modified.reserve(children.size());
    for (const auto& child : children) {
        AnyView view = modifyEach(child, modify);
        // The result is new content around the child, so the child's explicit id is set again on
        // the outer view; the container then still matches the child by that id.
        if (const auto id = child.content()->explicitId()) {
            view = view.identified(*id);
        }
        modified.push_back(std::move(view));
    }
    return modified;
}

} // namespace detail

} // namespace declarative
