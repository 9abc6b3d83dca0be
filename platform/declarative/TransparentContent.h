#pragma once

#include "declarative/AnyView.h"
#include "declarative/ViewContent.h"

namespace declarative::detail {

/// A view that shows what its children show and adds nothing to the layout.
class TransparentContent : public ViewContent {
public:
    explicit TransparentContent(Children children) : children_(std::move(children)) {}
    Children evaluateChildren(ViewNode& /*node*/) const override { return children_; }
    bool standsForSeveral() const override {
        return children_.size() == 1 && children_.front().content()->standsForSeveral();
    }

protected:
    const Children& content() const { return children_; }

private:
    Children children_;
};

} // namespace declarative::detail
