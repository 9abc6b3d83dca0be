/*
 * Implements the evaluated node. evaluate stores a description and environment, updates the node's
 * own view, asks the content for its children, and reconciles them by key against the previous
 * children, retiring those that go. In a lazy container, new rows are only deferred until layout
 * shows them, and putAway returns a row to that state. arrangeChildViews later flattens view-less
 * descendants into layout children and orders their views in the container. Nodes also keep state
 * slots, observation subscriptions, life-cycle flags and a per-pass size cache.
 */
#include "declarative/ViewNode.h"

#include <algorithm>

#include "declarative/AnimationBridge.h"
#include "declarative/Primitive.h"
#include "declarative/ViewGraph.h"
#include "observation/Transaction.h"
#include "ui/View.h"

namespace declarative::detail {

namespace {

/// Puts `views` into `container` in this order, leaving its other subviews (views fading out) behind.
void arrangeSubviews(ui::View& container, const std::vector<std::shared_ptr<ui::View>>& views) {
    // Adds any missing views, then compares the order of just these views among the container's
    // subviews. If it differs, each is brought to the front in turn. Example: subviews B, A, F (F
    // fading), wanted A, B; bringing A, then B to the front gives F, A, B.
    for (const auto& view : views) {
        if (view->superview().get() != &container) {
            container.addSubview(view);
        }
    }
    std::vector<ui::View*> current;
    for (const auto& subview : container.subviews()) {
        if (std::find(views.begin(), views.end(), subview) != views.end()) {
            current.push_back(subview.get());
        }
    }
    const bool inOrder =
        std::equal(current.begin(), current.end(), views.begin(), views.end(),
                   [](ui::View* a, const std::shared_ptr<ui::View>& b) { return a == b.get(); });
    if (!inOrder) {
        for (const auto& view : views) {
            container.bringSubviewToFront(view);
        }
    }
}

} // namespace

NodeKey NodeKey::of(const AnyView& view, std::size_t position) {
    const ViewContent& content = *view.content();
    return {content.identityType(), content.explicitId(), position};
}

ViewNode::ViewNode(ViewGraph& graph, ViewNode* parent, NodeKey key)
    : graph_(graph), parent_(parent), key_(std::move(key)), link_(std::make_shared<NodeLink>(this)),
      createdPass_(graph.updatePass()) {}

// Once the link is detached, queued invalidations and observers find no node; cancelling the token
// stops pending tasks.
ViewNode::~ViewNode() {
    link_->detach();
    taskToken_.cancel();
}

std::size_t ViewNode::depth() const {
    std::size_t depth = 0;
    for (const ViewNode* node = parent_; node != nullptr; node = node->parent_) {
        ++depth;
    }
    return depth;
}

ViewNode* ViewNode::renderedAncestor() const {
    for (ViewNode* node = parent_; node != nullptr; node = node->parent_) {
        if (node->primitive() != nullptr) {
            return node;
        }
    }
    return nullptr;
}

// The node's own view is updated before its children are evaluated. The content's animation
// override, if any, replaces the inherited animation for this node and, through animation_, for
// its children. The adjusted environment goes only to the children.
void ViewNode::evaluate(AnyView description, const EnvironmentValues& environment,
                        std::optional<observation::Animation> animation) {
    description_ = std::move(description);
    environment_ = environment;
    evaluatedPass_ = graph_.updatePass();
    const auto override = content().animationOverride();
    animation_ = override ? *override : animation;
    updateView();
    const Children children = content().evaluateChildren(*this);
    EnvironmentValues childEnvironment = environment_;
    content().adjustEnvironment(childEnvironment);
    reconcile(children, childEnvironment);
}

// A re-evaluation starts mid-tree, so no parent passes down an animation. The nearest ancestor's
// override, if there is one, wins over the animation given.
void ViewNode::reevaluate(std::optional<observation::Animation> animation) {
    for (const ViewNode* node = parent_; node != nullptr; node = node->parent_) {
        if (const auto override = node->content().animationOverride()) {
            animation = *override;
            break;
        }
    }
    evaluate(description_, environment_, animation);
}

void ViewNode::reconcile(const Children& descriptions, const EnvironmentValues& childEnvironment) {
    const bool lazy = rowsAreLazy();
    auto previous = std::move(children_);
    children_.clear();
    children_.reserve(descriptions.size());
    // Each description takes the first previous node whose key matches. The moved-from slot
    // becomes null, so no node is reused twice.
    for (std::size_t position = 0; position < descriptions.size(); ++position) {
        NodeKey key = NodeKey::of(descriptions[position], position);
        const auto found = std::find_if(previous.begin(), previous.end(),
                                        [&key](const auto& node) { return node && node->key_.matches(key); });
        std::unique_ptr<ViewNode> child;
        const bool fresh = found == previous.end();
        if (!fresh) {
            child = std::move(*found);
            child->key_ = std::move(key);
        } else {
            child = std::make_unique<ViewNode>(graph_, this, std::move(key));
        }
        const AnyView& description = descriptions[position];
        // A row of a lazy container waits until the layout finds it in sight.
        const bool deferred =
            lazy && (fresh || child->deferred_) && !description.content()->standsForSeveral();
        children_.push_back(std::move(child));
        // Rows already shown are evaluated again, while new or still-deferred rows stay deferred.
        // Views that stand for several are the exception: they are evaluated so the rows inside
        // them can be deferred in turn.
        if (deferred) {
            children_.back()->defer(description, childEnvironment, animation_);
        } else {
            children_.back()->evaluate(description, childEnvironment, animation_);
        }
    }
    // Nodes that no description claimed leave with this node's animation.
    for (auto& gone : previous) {
        if (gone) {
            gone->markRetired();
            graph_.retire(std::move(gone), animation_);
        }
    }
}

bool ViewNode::isInDeferredRow() const {
    for (const ViewNode* node = this; node != nullptr; node = node->parent_) {
        if (node->deferred_) {
            return true;
        }
    }
    return false;
}

// A non-primitive that stands for several, such as a group inside a lazy list, passes on its
// parent's answer, so its children count as rows too.
bool ViewNode::rowsAreLazy() const {
    if (const Primitive* primitive = this->primitive()) {
        return primitive->laysOutRowsLazily();
    }
    return content().standsForSeveral() && parent_ != nullptr && parent_->rowsAreLazy();
}

// Climbs to the child of the nearest lazy container. For list > row > text, asked from text, it
// returns row; with no lazy ancestor it returns this node.
ViewNode& ViewNode::rowRoot() {
    ViewNode* node = this;
    while (node->parent_ != nullptr && !node->parent_->rowsAreLazy()) {
        node = node->parent_;
    }
    return node->parent_ == nullptr ? *this : *node;
}

// Keeps what evaluate would need but builds no view and no children. Stamping the pass counts the
// node as handled in this update.
void ViewNode::defer(AnyView description, const EnvironmentValues& environment,
                     std::optional<observation::Animation> animation) {
    description_ = std::move(description);
    environment_ = environment;
    animation_ = animation;
    evaluatedPass_ = graph_.updatePass();
    deferred_ = true;
}

void ViewNode::show() {
    deferred_ = false;
    evaluate(description_, environment_, animation_);
}

// Hooks run first, then the views go without animation. Child nodes, and with them their state,
// stay for the next show.
void ViewNode::putAway() {
    disappear();
    ui::performWithoutAnimation([&] { dropViews(); });
    deferred_ = true;
}

void ViewNode::dropViews() {
    if (view_ != nullptr) {
        view_->removeFromSuperview();
        view_.reset();
    }
    layoutChildren_.clear();
    isNew_ = true;
    for (const auto& child : children_) {
        child->dropViews();
    }
}

// A new view gets its first update without animation, so it shows its final state at once. Later
// updates animate with animation_.
void ViewNode::updateView() {
    const Primitive* primitive = this->primitive();
    if (primitive == nullptr) {
        view_.reset();
        return;
    }
    const Context context(environment_, animation_);
    if (view_ == nullptr) {
        view_ = primitive->makeView(context);
        ui::performWithoutAnimation([&] { primitive->updateView(*view_, context); });
        return;
    }
    animateViews(animation_, [&] { primitive->updateView(*view_, context); });
}

// Flattens view-less descendants into one list, with traits adjusted from outermost to innermost.
// A deferred row is kept as a placeholder with no view. For a primitive child, its own content
// traits are taken first and then filled from the inherited ones.
void ViewNode::collectLayoutChildren(const ViewTraits& traits,
                                     std::vector<std::pair<ViewNode*, ViewTraits>>& into) {
    for (const auto& child : children_) {
        ViewTraits childTraits = traits;
        child->content().adjustTraits(childTraits);
        if (child->deferred_) {
            into.emplace_back(child.get(), childTraits); // a row's placeholder until it is shown
        } else if (child->primitive() != nullptr) {
            ViewTraits own = child->contentTraits();
            own.fillFrom(childTraits);
            into.emplace_back(child.get(), own);
        } else {
            child->collectLayoutChildren(childTraits, into);
        }
    }
}

// The last layout child is taken as the content whose traits pass up.
ViewTraits ViewNode::contentTraits() const {
    const Primitive* primitive = this->primitive();
    if (primitive == nullptr || !primitive->forwardsContentTraits() || layoutChildren_.empty()) {
        return {};
    }
    // Children are arranged before their parents, so the content's entry already holds its own traits.
    return layoutChildren_.back().second;
}

// Layout children are collected even for nodes without a view, since the root's layout children
// come from here.
void ViewNode::arrangeChildViews() {
    layoutChildren_.clear();
    collectLayoutChildren({}, layoutChildren_);
    if (view_ == nullptr) {
        return;
    }
    std::vector<std::shared_ptr<ui::View>> views;
    views.reserve(layoutChildren_.size());
    for (const auto& [child, traits] : layoutChildren_) {
        if (child->view() != nullptr) {
            views.push_back(child->view());
        }
    }
    arrangeSubviews(primitive()->childContainer(*view_), views);
}

void ViewNode::arrangeRootViews(ui::View& host) {
    std::vector<std::shared_ptr<ui::View>> views;
    if (view_ != nullptr) {
        views.push_back(view_);
    } else {
        for (const auto& [child, traits] : layoutChildren_) {
            views.push_back(child->view());
        }
    }
    arrangeSubviews(host, views);
}

// Each slot is made once per offset and kept for the node's life. The owner link lets the state
// reach this node, and reaches nothing once the node is gone.
std::shared_ptr<StateStorageBase>
ViewNode::storage(std::size_t offset, const std::function<std::shared_ptr<StateStorageBase>()>& make) {
    auto& slot = states_[offset];
    if (slot == nullptr) {
        slot = make();
        slot->owner = link_;
    }
    return slot;
}

// Subscribes again only when the object changed or the subscription lapsed. The callback holds the
// link weakly and invalidates with the current transaction.
void ViewNode::observe(std::size_t offset, const void* object, observation::WillChangeSignal& signal) {
    auto& observation = observations_[offset];
    if (observation.object == object && observation.subscription.isActive()) {
        return;
    }
    observation.object = object;
    observation.subscription = signal.subscribe([link = std::weak_ptr<NodeLink>(link_)] {
        if (const auto strong = link.lock()) {
            strong->invalidate(observation::Transaction::current());
        }
    });
}

// Acts only while the graph is live and the node is not deferred, so recursion stops at deferred
// rows. Each appearance gets a new token, because the previous one was cancelled on disappearance.
void ViewNode::appear() {
    if (!graph_.isLive()) {
        return;
    }
    if (deferred_) {
        return;
    }
    if (!appeared_) {
        appeared_ = true;
        taskToken_ = CancellationToken();
        content().didAppear(*this);
    }
    for (const auto& child : children_) {
        child->appear();
    }
}

// Runs through every child, deferred or not, but hooks fire only for nodes that had appeared.
void ViewNode::disappear() {
    if (appeared_) {
        appeared_ = false;
        taskToken_.cancel();
        content().didDisappear(*this);
    }
    for (const auto& child : children_) {
        child->disappear();
    }
}

void ViewNode::markRetired() {
    retired_ = true;
    for (const auto& child : children_) {
        child->markRetired();
    }
}

void ViewNode::clearAnimation() {
    animation_.reset();
    for (const auto& child : children_) {
        child->clearAnimation();
    }
}

// Sizes count only within the pass that cached them, and proposals are searched in order.
std::optional<gfx::Size> ViewNode::cachedSize(std::size_t pass, const ProposedSize& proposal) const {
    if (pass != sizePass_) {
        return std::nullopt;
    }
    for (const auto& [asked, answer] : sizes_) {
        if (asked == proposal) {
            return answer;
        }
    }
    return std::nullopt;
}

// Clears this node and every ancestor but keeps sizePass_, so later answers in the same pass are
// cached afresh.
void ViewNode::forgetSizesUpwards() {
    for (ViewNode* node = this; node != nullptr; node = node->parent_) {
        node->sizes_.clear();
    }
}

// A new pass drops the old answers before adding this one.
void ViewNode::cacheSize(std::size_t pass, const ProposedSize& proposal, gfx::Size size) {
    if (pass != sizePass_) {
        sizes_.clear();
        sizePass_ = pass;
    }
    sizes_.emplace_back(proposal, size);
}

} // namespace declarative::detail
