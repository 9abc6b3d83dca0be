/*
 * Implements the layout-facing views of a node: `LayoutChild` forwards each question about one
 * child to the current `LayoutPass` or to the child's `ViewNode`, and `LayoutContext` wraps one
 * per layout child. It also holds the default `Primitive` layout, which centres children and reads
 * the first baseline from the first child's frame. Row questions always go to the row root, so
 * every node inside one lazy row shares its height and type.
 */
#include "declarative/Primitive.h"

#include <cmath>

#include "declarative/LayoutPass.h"
#include "declarative/ViewGraph.h"
#include "declarative/ViewNode.h"
#include "ui/View.h"

namespace declarative {

gfx::Size LayoutChild::sizeThatFits(ProposedSize proposal) const {
    return pass_->sizeThatFits(*node_, proposal);
}

void LayoutChild::place(const gfx::Rect& frame) const {
    pass_->place(*node_, frame);
}

double LayoutChild::firstBaseline(gfx::Size size) const {
    return pass_->firstBaseline(*node_, size);
}

std::optional<double> LayoutChild::spacerMinLength() const {
    return primitive().spacerMinLength();
}

std::optional<gfx::Rect> LayoutChild::measuredFrame() const {
    return pass_->recordedFrame(*node_);
}

const Primitive& LayoutChild::primitive() const {
    return *node_->primitive();
}

ui::View& LayoutChild::view() const {
    return *node_->view();
}

bool LayoutChild::isDeferred() const {
    return node_->isDeferred();
}

std::type_index LayoutChild::rowType() const {
    return node_->rowRoot().key().type;
}

std::optional<double> LayoutChild::rowHeight() const {
    return node_->rowRoot().rowHeight();
}

// Swaps in the new height and returns the old one, so the caller can compare them; none means the
// row was never measured.
std::optional<double> LayoutChild::recordRowHeight(double height) const {
    detail::ViewNode& row = node_->rowRoot();
    const auto before = row.rowHeight();
    row.setRowHeight(height);
    return before;
}

// Acts only while placing, since a measuring pass must change nothing, and only for a deferred
// row, since a shown one needs no request.
void LayoutChild::requestShown() const {
    if (pass_->isPlacing() && node_->isDeferred()) {
        pass_->requestShown(*node_);
    }
}

void LayoutChild::requestPutAway() const {
    if (pass_->isPlacing() && !node_->isDeferred()) {
        pass_->requestPutAway(node_->rowRoot());
    }
}

// Reserves one slot per layout child; each `LayoutChild` points at this pass and its node rather
// than owning them.
LayoutContext::LayoutContext(detail::LayoutPass& pass, detail::ViewNode& node) : pass_(pass), node_(node) {
    children_.reserve(node.layoutChildren().size());
    for (const auto& [child, traits] : node.layoutChildren()) {
        children_.emplace_back(pass, *child, traits);
    }
}

const EnvironmentValues& LayoutContext::environment() const {
    return node_.environment();
}

bool LayoutContext::isPlacing() const {
    return pass_.isPlacing();
}

// Gives zero insets while measuring or with no host or view yet. Otherwise each edge of `rect`, in
// host coordinates, within 0.5 of the matching safe edge gets that side's margin: with safe top 44
// and top margin 44, a rect at y 44.3 gets top 44, one at y 60 gets 0.
gfx::EdgeInsets LayoutContext::safeAreaExtension(const gfx::Rect& rect) const {
    const auto host = pass_.graph().hostView();
    if (!pass_.isPlacing() || host == nullptr || node_.view() == nullptr) {
        return {};
    }
    const gfx::Rect inHost = node_.view()->convertTo(rect, host.get());
    const gfx::Rect safe = pass_.graph().safeRect();
    const gfx::EdgeInsets margins = pass_.graph().safeAreaInsets();
    constexpr double tolerance = 0.5;
    const auto reach = [&](double edge, double safeEdge, double margin) {
        return std::abs(edge - safeEdge) <= tolerance ? margin : 0.0;
    };
    return {reach(inHost.minY(), safe.minY(), margins.top), reach(inHost.minX(), safe.minX(), margins.left),
            reach(inHost.maxY(), safe.maxY(), margins.bottom),
            reach(inHost.maxX(), safe.maxX(), margins.right)};
}

ui::View* LayoutContext::containerView() const {
    if (node_.view() == nullptr) {
        return nullptr;
    }
    return &node_.primitive()->childContainer(*node_.view());
}

// Holds the graph weakly, so a stored closure neither keeps the graph alive nor lays out once it
// is gone.
std::function<void()> LayoutContext::relayout() const {
    return [graph = pass_.graph().weak_from_this()] {
        if (const auto strong = graph.lock()) {
            strong->layout();
        }
    };
}

// Proposes the full size to each child and centres its answer: a 60x20 child in 100x40 gets frame
// (20, 10, 60, 20).
void Primitive::placeChildren(gfx::Size size, const LayoutContext& context) const {
    for (const auto& child : context.children()) {
        const gfx::Size childSize = child.sizeThatFits(ProposedSize::of(size));
        child.place({(size.width - childSize.width) / 2, (size.height - childSize.height) / 2,
                     childSize.width, childSize.height});
    }
}

// Places children first so a measuring pass records the first child's frame; a first child at y 10
// with baseline 15 gives 25.
double Primitive::firstBaseline(gfx::Size size, const LayoutContext& context) const {
    if (context.children().empty()) {
        return size.height;
    }
    placeChildren(size, context);
    const auto& first = context.children().front();
    if (first.isDeferred()) {
        return size.height;
    }
    const auto frame = first.measuredFrame();
    if (!frame) {
        return size.height;
    }
    return frame->minY() + first.firstBaseline(frame->size);
}

} // namespace declarative
