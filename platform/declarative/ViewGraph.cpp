/*
 * Runs one host's tree. attach and setRoot evaluate the root; invalidate queues node
 * re-evaluations that updateIfNeeded runs on a later main-loop turn. Each update ends in
 * finishUpdate, which arranges subviews, lays out, removes retired views and runs the life-cycle
 * hooks. Layout centres the root items in the host's safeRect and, over a few rounds, shows
 * lazy-list rows that come into sight and puts away those that leave. `updating_` tells layout
 * whether it runs inside an update, and `layingOut_` guards it against re-entry.
 */
#include "declarative/ViewGraph.h"

#include <algorithm>
#include <set>

#include "declarative/AnimationBridge.h"
#include "declarative/InstallScope.h"
#include "declarative/LayoutPass.h"
#include "declarative/Primitive.h"
#include "declarative/TextPrimitive.h"
#include "declarative/ViewNode.h"
#include "dispatch/Queue.h"
#include "ui/View.h"

namespace declarative::detail {

namespace {

// Sets a flag for a scope.
class Flag {
public:
    // Restores the earlier value on exit, so a nested scope leaves an outer flag set.
    explicit Flag(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Flag() { flag_ = was_; }
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;

private:
    bool& flag_;
    bool was_;
};

// A primitive root is the only item. Otherwise the items are its flattened layout children, as
// collected by its last arrangeChildViews.
std::vector<ViewNode*> rootItems(ViewNode& root) {
    if (root.primitive() != nullptr) {
        return {&root};
    }
    std::vector<ViewNode*> items;
    for (const auto& [node, traits] : root.layoutChildren()) {
        items.push_back(node);
    }
    return items;
}

// Children are arranged before their parent, because a parent's contentTraits reads its content's
// already-collected entry. Deferred rows have no views and are skipped.
void arrangeTree(ViewNode& node) {
    if (node.isDeferred()) {
        return;
    }
    for (const auto& child : node.children()) {
        arrangeTree(*child);
    }
    node.arrangeChildViews();
}

// Searches depth-first, each node before its children. Subtrees of deferred rows are not searched,
// so content out of sight is not found.
template <typename Match>
const ViewNode* findNode(const ViewNode& node, const Match& match) {
    if (node.isDeferred()) {
        return nullptr;
    }
    if (match(node)) {
        return &node;
    }
    for (const auto& child : node.children()) {
        if (const ViewNode* found = findNode(*child, match)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<ui::View>> topmostViews(const ViewNode& node) {
    if (node.view() != nullptr) {
        return {node.view()};
    }
    std::vector<std::shared_ptr<ui::View>> views;
    for (const auto& [child, traits] : node.layoutChildren()) {
        if (child->view() != nullptr) {
            views.push_back(child->view());
        }
    }
    return views;
}

} // namespace

std::shared_ptr<ViewGraph> ViewGraph::create(AnyView root) {
    return std::shared_ptr<ViewGraph>(new ViewGraph(std::move(root)));
}

ViewGraph::ViewGraph(AnyView root) : rootDescription_(std::move(root)) {}

ViewGraph::~ViewGraph() = default;

void ViewGraph::attach(const std::shared_ptr<ui::View>& hostView) {
    hostView_ = hostView;
    // `keep` holds the graph alive for the whole update, even if a hook drops the last outside
    // owner. The first evaluation runs with no animation.
    const auto keep = shared_from_this();
    const Flag updating(updating_);
    ++updatePass_;
    ++evaluationCount_;
    evaluateRoot(std::nullopt);
    finishUpdate();
}

void ViewGraph::setRoot(AnyView root) {
    rootDescription_ = std::move(root);
    if (hostView() == nullptr) {
        return;
    }
    const auto keep = shared_from_this();
    const Flag updating(updating_);
    ++updatePass_;
    ++evaluationCount_;
    evaluateRoot(std::nullopt);
    finishUpdate();
}

// The root sits at position 0. If the new description no longer matches the old root's key, that
// root and its state are retired, fading with `animation`, and a fresh node is built.
void ViewGraph::evaluateRoot(std::optional<observation::Animation> animation) {
    const NodeKey key = NodeKey::of(rootDescription_, 0);
    if (root_ != nullptr && !root_->key().matches(key)) {
        root_->markRetired();
        retire(std::move(root_), animation);
    }
    if (root_ == nullptr) {
        root_ = std::make_unique<ViewNode>(*this, nullptr, key);
    }
    root_->evaluate(rootDescription_, EnvironmentValues{}, animation);
}

// Calls made before the scheduled turn only append, so many invalidations cost one update. The
// turn holds the graph weakly and does nothing if the graph is gone.
void ViewGraph::invalidate(ViewNode& node, std::optional<observation::Animation> animation) {
    pending_.push_back({node.link(), animation});
    if (scheduled_) {
        return;
    }
    scheduled_ = true;
    dispatch::main().async([weak = weak_from_this()] {
        if (const auto graph = weak.lock()) {
            graph->updateIfNeeded();
        }
    });
}

void ViewGraph::updateIfNeeded() {
    // Cleared first so that invalidations raised during this update schedule a new turn.
    scheduled_ = false;
    if (pending_.empty() || root_ == nullptr) {
        return;
    }
    const auto keep = shared_from_this();
    // Taken out before re-evaluating, because re-evaluation may queue more entries.
    const auto pending = std::move(pending_);
    pending_.clear();
    std::vector<std::pair<ViewNode*, std::optional<observation::Animation>>> nodes;
    // Drops entries whose node was destroyed and merges repeats of a node. A later non-empty
    // animation replaces an earlier one; an empty one keeps it. Example: A with none, then A with
    // X, gives one entry, A with X.
    for (const auto& entry : pending) {
        const auto link = entry.link.lock();
        if (link == nullptr || link->node() == nullptr) {
            continue;
        }
        const auto found = std::find_if(nodes.begin(), nodes.end(),
                                        [&](const auto& item) { return item.first == link->node(); });
        if (found == nodes.end()) {
            nodes.emplace_back(link->node(), entry.animation);
        } else if (entry.animation) {
            found->second = entry.animation;
        }
    }
    if (nodes.empty()) {
        return;
    }
    const Flag updating(updating_);
    ++updatePass_;
    ++evaluationCount_;
    // Shallower nodes go first. A parent's re-evaluation stamps its rebuilt children with this
    // pass, so their own entries are skipped below. The sort is stable, so nodes at equal depth
    // keep queue order.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const auto& a, const auto& b) { return a.first->depth() < b.first->depth(); });
    for (const auto& [node, animation] : nodes) {
        // A row out of sight reads its state afresh when it is shown.
        if (!node->isRetired() && node->evaluatedPass() != updatePass_ && !node->isInDeferredRow()) {
            node->reevaluate(animation);
        }
    }
    finishUpdate();
}

// The order is needed. Views are arranged before layout places them, and retired views leave only
// after the new layout. Disappearance hooks run before appearance hooks, and animations are
// cleared once this update has used them.
void ViewGraph::finishUpdate() {
    const auto host = hostView();
    if (root_ != nullptr) {
        arrangeTree(*root_);
        if (host != nullptr) {
            root_->arrangeRootViews(*host);
        }
    }
    layout();
    removeRetiredViews();
    endRetirements();
    if (root_ != nullptr) {
        root_->clearAnimation();
        root_->appear();
    }
}

// With an animation, a view fades to alpha 0 and is removed in the completion. The completion
// holds the view itself, since the node may be destroyed in endRetirements first.
void ViewGraph::removeRetiredViews() {
    for (const auto& [node, animation] : retired_) {
        for (const auto& view : topmostViews(*node)) {
            if (!animation) {
                view->removeFromSuperview();
                continue;
            }
            animateViews(
                animation, [&] { view->setAlpha(0); }, [view](bool) { view->removeFromSuperview(); });
        }
    }
}

// Takes the list out first, so nodes retired by disappearance hooks wait for the next call. The
// taken nodes are destroyed when this returns.
void ViewGraph::endRetirements() {
    auto retired = std::move(retired_);
    retired_.clear();
    for (const auto& [node, animation] : retired) {
        node->disappear();
    }
}

void ViewGraph::retire(std::unique_ptr<ViewNode> node, std::optional<observation::Animation> animation) {
    retired_.emplace_back(std::move(node), animation);
}

void ViewGraph::layout() {
    const auto host = hostView();
    if (host == nullptr || root_ == nullptr) {
        return;
    }
    if (layingOut_) {
        return; // a list scrolled by its own layout lays out again in the pass under way
    }
    const auto keep = shared_from_this();
    const Flag layingOut(layingOut_);
    // Rows that come into sight are evaluated and the tree laid out again, a few rounds at most: each
    // round measures the rows the one before guessed.
    // The rounds share one pass number: sizes measured in one stay valid in the next, except those of
    // the lists and sections (and what holds them), whose rows and estimates changed.
    constexpr int rounds = 4;
    bool shown = false;
    const std::size_t number = ++layoutPass_;
    // Each root item gets the size it asks for within safeRect and is centred there. In a 390×800
    // rect at y 20, a 100×40 item lands at x 145, y 400.
    for (int round = 0; round < rounds; ++round) {
        LayoutPass pass(*this, number, true);
        const gfx::Rect safe = safeRect();
        for (ViewNode* item : rootItems(*root_)) {
            const gfx::Size size = pass.sizeThatFits(*item, ProposedSize::of(safe.size));
            pass.place(*item, {safe.minX() + (safe.width() - size.width) / 2,
                               safe.minY() + (safe.height() - size.height) / 2, size.width, size.height});
        }
        // Stops when no row changed, or on the last round, which lays out but shows no more rows.
        // Otherwise the lazy containers, and all their ancestors, drop their cached sizes before
        // the next round.
        if (round + 1 == rounds || !showAndPutAwayRows(pass)) {
            break;
        }
        for (ViewNode* container : pass.lazyContainers()) {
            container->forgetSizesUpwards();
        }
        shown = shown || !pass.rowsToShow().empty();
    }
    if (!updating_) {
        // Shown by a scroll, outside an update: the hooks run now.
        removeRetiredViews();
        endRetirements();
        if (shown) {
            root_->appear();
        }
    }
}

// Puts away rows that left sight (hooks first, then views) and shows deferred rows now in sight;
// retired rows are skipped. Each affected container re-arranges its subviews once. Returns true
// whenever either list is non-empty, even if every row was skipped.
bool ViewGraph::showAndPutAwayRows(const LayoutPass& pass) {
    if (pass.rowsToShow().empty() && pass.rowsToPutAway().empty()) {
        return false;
    }
    std::set<ViewNode*> containers;
    for (ViewNode* row : pass.rowsToPutAway()) {
        if (!row->isDeferred() && !row->isRetired()) {
            row->putAway();
            containers.insert(row->renderedAncestor());
        }
    }
    for (ViewNode* row : pass.rowsToShow()) {
        if (!row->isDeferred() || row->isRetired()) {
            continue;
        }
        row->show();
        if (!updating_) {
            row->clearAnimation(); // scrolled into sight: nothing fades in
        }
        arrangeTree(*row);
        containers.insert(row->renderedAncestor());
    }
    for (ViewNode* container : containers) {
        if (container != nullptr) {
            container->arrangeChildViews();
        }
    }
    return true;
}

// Measures without placing, under a new pass number so no cached size from an earlier pass is
// reused. The answer takes the largest width and, separately, the largest height among the root
// items.
gfx::Size ViewGraph::sizeThatFits(ProposedSize proposal) {
    if (root_ == nullptr) {
        return {};
    }
    LayoutPass pass(*this, ++layoutPass_, false);
    gfx::Size size;
    for (ViewNode* item : rootItems(*root_)) {
        const gfx::Size itemSize = pass.sizeThatFits(*item, proposal);
        size = {std::max(size.width, itemSize.width), std::max(size.height, itemSize.height)};
    }
    return size;
}

// Only a change does anything. Going live runs appearance hooks through the tree; going off runs
// disappearance hooks.
void ViewGraph::setLive(bool live) {
    if (live_ == live) {
        return;
    }
    live_ = live;
    if (root_ == nullptr) {
        return;
    }
    const auto keep = shared_from_this();
    if (live) {
        root_->appear();
    } else {
        root_->disappear();
    }
}

std::shared_ptr<ui::View> ViewGraph::hostView() const {
    return hostView_.lock();
}

gfx::EdgeInsets ViewGraph::safeAreaInsets() const {
    const auto host = hostView();
    return host == nullptr ? gfx::EdgeInsets{} : host->safeAreaInsets();
}

// The bounds are moved to the origin, so the rectangle is in the host's own coordinates, then
// inset by its margins.
gfx::Rect ViewGraph::safeRect() const {
    const auto host = hostView();
    if (host == nullptr) {
        return {};
    }
    const gfx::Rect bounds = host->bounds();
    return gfx::Rect(0, 0, bounds.width(), bounds.height()).insetBy(host->safeAreaInsets());
}

std::shared_ptr<ui::View> ViewGraph::findText(std::string_view text) const {
    if (root_ == nullptr) {
        return nullptr;
    }
    const ViewNode* found = findNode(*root_, [text](const ViewNode& node) {
        const auto* primitive = dynamic_cast<const TextPrimitive*>(node.primitive());
        return primitive != nullptr && primitive->text() == text;
    });
    return found == nullptr ? nullptr : found->view();
}

std::shared_ptr<ui::View> ViewGraph::findIdentifier(std::string_view identifier) const {
    if (root_ == nullptr) {
        return nullptr;
    }
    const ViewNode* found = findNode(*root_, [identifier](const ViewNode& node) {
        return node.content().accessibilityIdentifier() == identifier;
    });
    if (found == nullptr) {
        return nullptr;
    }
    const auto views = topmostViews(*found);
    return views.empty() ? nullptr : views.front();
}

} // namespace declarative::detail
