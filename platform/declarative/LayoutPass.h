#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>

#include "declarative/Geometry.h"
#include "graphics/Rect.h"
#include "graphics/Size.h"

namespace declarative::detail {

class ViewGraph;
class ViewNode;

/// One walk of the layout protocol over the tree: sizes answered by the primitives (cached per pass),
/// then frames given top down. A measuring pass only records frames (for baselines); a placing pass
/// applies them to the views, animated with each node's animation, and recurses.
class LayoutPass {
public:
    LayoutPass(ViewGraph& graph, std::size_t number, bool placing)
        : graph_(graph), number_(number), placing_(placing) {}

    gfx::Size sizeThatFits(ViewNode& node, ProposedSize proposal);
    /// `frame` is in the space of the node's container.
    void place(ViewNode& node, const gfx::Rect& frame);
    double firstBaseline(ViewNode& node, gfx::Size size);
    /// What a measuring pass recorded for `node`.
    std::optional<gfx::Rect> recordedFrame(const ViewNode& node) const;

    bool isPlacing() const { return placing_; }
    ViewGraph& graph() const { return graph_; }

    /// What the lazy containers asked of their rows in this (placing) pass.
    void requestShown(ViewNode& row) { toShow_.insert(&row); }
    void requestPutAway(ViewNode& row) { toPutAway_.insert(&row); }
    const std::set<ViewNode*>& rowsToShow() const { return toShow_; }
    const std::set<ViewNode*>& rowsToPutAway() const { return toPutAway_; }
    /// The lazy containers this pass measured (their sizes hang on estimates).
    const std::set<ViewNode*>& lazyContainers() const { return lazyContainers_; }

private:
    void apply(ViewNode& node, const gfx::Rect& frame);

    ViewGraph& graph_;
    std::size_t number_;
    bool placing_;
    std::map<const ViewNode*, gfx::Rect> recorded_;
    std::set<ViewNode*> toShow_;
    std::set<ViewNode*> toPutAway_;
    std::set<ViewNode*> lazyContainers_;
};

} // namespace declarative::detail
