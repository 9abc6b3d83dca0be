/*
 * Runs one walk of the layout protocol over view nodes. sizeThatFits asks each node's primitive
 * for a size, clamps it and caches it under the pass number. place either records the frame
 * (measuring pass) or applies it to the view and then lets the primitive place the children
 * (placing pass). The lazy containers that were measured are collected for the caller.
 */
#include "declarative/LayoutPass.h"

#include <algorithm>
#include <cmath>

#include "declarative/AnimationBridge.h"
#include "declarative/Primitive.h"
#include "declarative/ViewGraph.h"
#include "declarative/ViewNode.h"
#include "ui/View.h"

namespace declarative::detail {

namespace {

// NaN becomes 0 and negatives clamp to 0 (for example -3 gives 0), so a primitive's bad answer
// never reaches a frame.
double sanitized(double length) {
    return std::isnan(length) ? 0.0 : std::max(0.0, length);
}

} // namespace

gfx::Size LayoutPass::sizeThatFits(ViewNode& node, ProposedSize proposal) {
    if (node.isDeferred()) {
        return {};
    }
    // The cache is keyed on the pass number and the proposal, so a repeated proposal within one
    // pass is answered without asking the primitive again.
    if (const auto cached = node.cachedSize(number_, proposal)) {
        return *cached;
    }
    if (node.primitive()->laysOutRowsLazily()) {
        lazyContainers_.insert(&node);
    }
    const LayoutContext context(*this, node);
    const gfx::Size answer = node.primitive()->sizeThatFits(proposal, context);
    const gfx::Size size{sanitized(answer.width), sanitized(answer.height)};
    node.cacheSize(number_, proposal, size);
    return size;
}

void LayoutPass::place(ViewNode& node, const gfx::Rect& frame) {
    if (node.isDeferred()) {
        return;
    }
    // A measuring pass only records the frame. The view is left untouched and the children are not
    // placed, so the recursion stops here.
    if (!placing_) {
        recorded_[&node] = frame;
        return;
    }
    apply(node, frame);
    const LayoutContext context(*this, node);
    node.primitive()->placeChildren(frame.size, context);
}

double LayoutPass::firstBaseline(ViewNode& node, gfx::Size size) {
    if (node.isDeferred()) {
        return size.height;
    }
    // A fresh non-placing pass with the same number: asking for a baseline never moves views, and
    // it still reads sizes cached under this number.
    LayoutPass measuring(graph_, number_, false);
    const LayoutContext context(measuring, node);
    return node.primitive()->firstBaseline(size, context);
}

std::optional<gfx::Rect> LayoutPass::recordedFrame(const ViewNode& node) const {
    const auto found = recorded_.find(&node);
    if (found == recorded_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void LayoutPass::apply(ViewNode& node, const gfx::Rect& frame) {
    ui::View& view = *node.view();
    if (node.isNew()) {
        node.markPlaced();
        ui::performWithoutAnimation([&] { view.setFrame(frame); });
        const ViewNode* ancestor = node.renderedAncestor();
        // A node with no rendered ancestor, or one whose ancestor came from an earlier pass, is
        // appearing inside something already on screen; only such a node fades in.
        const bool insertedIntoShownParent =
            ancestor == nullptr || ancestor->createdPass() != node.createdPass();
        // Requiring more than one evaluation keeps the very first evaluation from fading anything
        // in.
        if (node.animation() && insertedIntoShownParent && graph_.evaluationCount() > 1) {
            const double alpha = view.alpha();
            ui::performWithoutAnimation([&] { view.setAlpha(0); });
            animateViews(node.animation(), [&] { view.setAlpha(alpha); });
        }
        return;
    }
    // An unchanged frame starts no animation.
    if (view.frame() == frame) {
        return;
    }
    animateViews(node.animation(), [&] { view.setFrame(frame); });
}

} // namespace declarative::detail
