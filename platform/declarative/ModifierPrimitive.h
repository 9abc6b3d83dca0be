#pragma once

#include <algorithm>
#include <memory>

#include "declarative/Alignment.h"
#include "declarative/Primitive.h"
#include "ui/View.h"

namespace declarative::detail {

/// A primitive that wraps one view in a plain container view. A group or section is never wrapped (each
/// of its views is, see `modifyEach`); a composite that shows several views has them overlap inside.
class ModifierPrimitive : public Primitive {
public:
    explicit ModifierPrimitive(AnyView content) : content_(std::move(content)) {}
    std::shared_ptr<ui::View> makeView(const Context& /*context*/) const override {
        return ui::View::create();
    }
    Children children() const override { return {content_}; }
    bool forwardsContentTraits() const final { return true; }

protected:
    /// The largest answer of the children to `proposal` (zero without children).
    static gfx::Size contentSize(ProposedSize proposal, const LayoutContext& context) {
        gfx::Size size;
        for (const auto& child : context.children()) {
            const gfx::Size childSize = child.sizeThatFits(proposal);
            size = {std::max(size.width, childSize.width), std::max(size.height, childSize.height)};
        }
        return size;
    }
    /// Places each child, offered `proposal`, aligned in `area`.
    static void placeContent(const gfx::Rect& area, ProposedSize proposal, Alignment alignment,
                             const LayoutContext& context) {
        for (const auto& child : context.children()) {
            child.place(alignedRect(area, child.sizeThatFits(proposal), alignment));
        }
    }

private:
    AnyView content_;
};

} // namespace declarative::detail
