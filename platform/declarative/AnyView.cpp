#include "declarative/AnyView.h"

#include "declarative/Views.h"

namespace declarative {

AnyView::AnyView() : AnyView(EmptyView()) {}

AnyView AnyView::fromOptional(std::optional<AnyView> view) {
    return view ? std::move(*view) : EmptyView();
}

AnyView::AnyView(std::shared_ptr<const detail::ViewContent> content) : content_(std::move(content)) {}

} // namespace declarative
