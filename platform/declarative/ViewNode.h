#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>
#include <vector>

#include "declarative/AnyView.h"
#include "declarative/CancellationToken.h"
#include "declarative/EnvironmentValues.h"
#include "declarative/ExplicitId.h"
#include "declarative/Geometry.h"
#include "declarative/InstallScope.h"
#include "declarative/ViewContent.h"
#include "declarative/ViewTraits.h"
#include "graphics/Size.h"
#include "observation/Animation.h"
#include "observation/Subscription.h"
#include "ui/Forward.h"

namespace declarative::detail {

class ViewGraph;

/// Who a child is among its siblings: its type and its explicit id, or else its position.
struct NodeKey {
    std::type_index type = typeid(void);
    std::optional<ExplicitId> id;
    std::size_t position = 0;

    static NodeKey of(const AnyView& view, std::size_t position);
    bool matches(const NodeKey& other) const {
        return type == other.type && id == other.id && (id.has_value() || position == other.position);
    }
};

/// One view at one identity: its latest description, what is bound to its identity (state storage,
/// subscriptions, the `ui::View` of a primitive, the life-cycle flags) and its children. Owned by its
/// parent (the root by the graph); `parent` and `graph` are back-pointers.
class ViewNode {
public:
    ViewNode(ViewGraph& graph, ViewNode* parent, NodeKey key);
    ~ViewNode();
    ViewNode(const ViewNode&) = delete;
    ViewNode& operator=(const ViewNode&) = delete;

    ViewGraph& graph() const { return graph_; }
    ViewNode* parent() const { return parent_; }
    const NodeKey& key() const { return key_; }
    const std::shared_ptr<NodeLink>& link() const { return link_; }
    const ViewContent& content() const { return *description_.content(); }
    const AnyView& description() const { return description_; }
    const Primitive* primitive() const { return description_.content()->primitive(); }
    const EnvironmentValues& environment() const { return environment_; }
    std::size_t depth() const;

    /// Evaluates this node with `description` in `environment`: runs a composite's body, reconciles the
    /// children by identity and updates the primitive's view. Nodes that go are handed to the graph.
    void evaluate(AnyView description, const EnvironmentValues& environment,
                  std::optional<observation::Animation> animation);
    /// Evaluates again with the same description (a state or an observed object changed).
    void reevaluate(std::optional<observation::Animation> animation);

    // MARK: Rows of a lazy container
    /// True while this row of a lazy container waits unevaluated: it keeps its latest description, its
    /// state and its children's state, but has no views and does not appear.
    bool isDeferred() const { return deferred_; }
    /// Whether this node is, or is inside, a row that waits deferred.
    bool isInDeferredRow() const;
    /// Whether this node's children are the rows of a lazy container (itself, or through a group).
    bool rowsAreLazy() const;
    /// The row of a lazy container this node is or is in (itself when in none).
    ViewNode& rowRoot();
    /// Evaluates a deferred row with its latest description.
    void show();
    /// Takes the row out of sight: its subtree disappears and drops its views, and it waits deferred.
    void putAway();
    /// The height this row last took in its list (none before it was first laid out).
    std::optional<double> rowHeight() const { return rowHeight_; }
    void setRowHeight(double height) { rowHeight_ = height; }

    const std::vector<std::unique_ptr<ViewNode>>& children() const { return children_; }
    /// The nearest descendants that make views (looking through the others), with their traits.
    const std::vector<std::pair<ViewNode*, ViewTraits>>& layoutChildren() const { return layoutChildren_; }
    /// Recomputes `layoutChildren` and puts their views into this node's container, in order.
    void arrangeChildViews();
    /// For the root: puts its view, or its layout children's views, into the host view.
    void arrangeRootViews(ui::View& host);
    void collectLayoutChildren(const ViewTraits& traits, std::vector<std::pair<ViewNode*, ViewTraits>>& into);
    /// For a modifier's node: the traits set on and inside the view it modifies (empty otherwise).
    ViewTraits contentTraits() const;

    // MARK: Bound to the identity
    std::shared_ptr<StateStorageBase> storage(std::size_t offset,
                                              const std::function<std::shared_ptr<StateStorageBase>()>& make);
    void observe(std::size_t offset, const void* object, observation::WillChangeSignal& signal);

    /// The primitive's view (null for the views that make none).
    const std::shared_ptr<ui::View>& view() const { return view_; }

    // MARK: Life cycle
    bool hasAppeared() const { return appeared_; }
    /// Runs the appearance hooks of this node and its subtree (those not yet appeared), parents first.
    void appear();
    /// Runs the disappearance hooks of the appeared nodes of this subtree, parents first.
    void disappear();
    /// The token of the task this node runs (a fresh one per appearance).
    CancellationToken& taskToken() { return taskToken_; }

    // MARK: Layout and animation
    /// The animation the current update applies to this node's changes.
    const std::optional<observation::Animation>& animation() const { return animation_; }
    void clearAnimation();
    /// True until the node's view was first placed.
    bool isNew() const { return isNew_; }
    /// The update pass that made the node.
    std::size_t createdPass() const { return createdPass_; }
    /// The nearest ancestor that makes a view.
    ViewNode* renderedAncestor() const;
    void markPlaced() { isNew_ = false; }
    /// Set on a node (and its subtree) that left the tree; it is kept until the update ends.
    bool isRetired() const { return retired_; }
    void markRetired();
    /// The update pass that last evaluated this node.
    std::size_t evaluatedPass() const { return evaluatedPass_; }
    std::optional<gfx::Size> cachedSize(std::size_t pass, const ProposedSize& proposal) const;
    void cacheSize(std::size_t pass, const ProposedSize& proposal, gfx::Size size);
    /// Drops the sizes cached for this node and its ancestors (their rows changed).
    void forgetSizesUpwards();

private:
    struct Observation {
        const void* object = nullptr;
        observation::Subscription subscription;
    };

    void reconcile(const Children& descriptions, const EnvironmentValues& childEnvironment);
    void defer(AnyView description, const EnvironmentValues& environment,
               std::optional<observation::Animation> animation);
    void dropViews();
    void updateView();

    ViewGraph& graph_;
    ViewNode* parent_;
    NodeKey key_;
    std::shared_ptr<NodeLink> link_;
    AnyView description_;
    EnvironmentValues environment_;
    std::optional<observation::Animation> animation_;
    std::vector<std::unique_ptr<ViewNode>> children_;
    std::vector<std::pair<ViewNode*, ViewTraits>> layoutChildren_;
    std::map<std::size_t, std::shared_ptr<StateStorageBase>> states_;
    std::map<std::size_t, Observation> observations_;
    std::shared_ptr<ui::View> view_;
    CancellationToken taskToken_;
    bool appeared_ = false;
    bool isNew_ = true;
    bool retired_ = false;
    bool deferred_ = false;
    std::optional<double> rowHeight_;
    std::size_t evaluatedPass_ = 0;
    std::size_t createdPass_ = 0;
    std::size_t sizePass_ = 0;
    std::vector<std::pair<ProposedSize, gfx::Size>> sizes_;
};

} // namespace declarative::detail
