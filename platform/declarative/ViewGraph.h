#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "declarative/AnyView.h"
#include "declarative/Geometry.h"
#include "graphics/EdgeInsets.h"
#include "graphics/Rect.h"
#include "graphics/Size.h"
#include "observation/Animation.h"
#include "ui/Forward.h"

namespace declarative::detail {

class LayoutPass;
class NodeLink;
class ViewNode;

/// The evaluated tree of one host: the root node, the pending re-evaluations, the layout of the host
/// view and the life cycle. Owned by its `HostingController`; the host view is held weakly.
class ViewGraph : public std::enable_shared_from_this<ViewGraph> {
public:
    static std::shared_ptr<ViewGraph> create(AnyView root);
    ~ViewGraph();
    ViewGraph(const ViewGraph&) = delete;
    ViewGraph& operator=(const ViewGraph&) = delete;

    /// Where the root's views go; evaluates the root the first time.
    void attach(const std::shared_ptr<ui::View>& hostView);
    void setRoot(AnyView root);

    /// Schedules one re-evaluation of `node` for the next main-loop turn.
    void invalidate(ViewNode& node, std::optional<observation::Animation> animation);
    /// Runs the pending re-evaluations now.
    void updateIfNeeded();
    /// Lays out the root views in the host view's safe area.
    void layout();
    gfx::Size sizeThatFits(ProposedSize proposal);

    /// Whether views appear (the host's view is on screen, or was never taken off it).
    void setLive(bool live);
    bool isLive() const { return live_; }
    std::size_t evaluationCount() const { return evaluationCount_; }
    std::size_t updatePass() const { return updatePass_; }

    /// Takes a node that left the tree; its views fade out with `animation` (or go at once) and its
    /// disappearance hooks run when the update ends.
    void retire(std::unique_ptr<ViewNode> node, std::optional<observation::Animation> animation);

    ViewNode* root() const { return root_.get(); }
    /// The host view (null before `attach` or once it is gone).
    std::shared_ptr<ui::View> hostView() const;
    /// The host's unsafe margins and its safe rectangle, in host space.
    gfx::EdgeInsets safeAreaInsets() const;
    gfx::Rect safeRect() const;

    std::shared_ptr<ui::View> findText(std::string_view text) const;
    std::shared_ptr<ui::View> findIdentifier(std::string_view identifier) const;

private:
    explicit ViewGraph(AnyView root);
    struct Pending {
        std::weak_ptr<NodeLink> link;
        std::optional<observation::Animation> animation;
    };
    void evaluateRoot(std::optional<observation::Animation> animation);
    void finishUpdate();
    bool showAndPutAwayRows(const LayoutPass& pass);
    void endRetirements();
    void arrangeViews(ViewNode& node);
    void removeRetiredViews();

    AnyView rootDescription_;
    std::unique_ptr<ViewNode> root_;
    std::weak_ptr<ui::View> hostView_;
    std::vector<Pending> pending_;
    bool scheduled_ = false;
    bool updating_ = false;
    bool layingOut_ = false;
    bool live_ = true;
    std::size_t evaluationCount_ = 0;
    std::size_t updatePass_ = 0;
    std::size_t layoutPass_ = 0;
    std::vector<std::pair<std::unique_ptr<ViewNode>, std::optional<observation::Animation>>> retired_;
};

} // namespace declarative::detail
