#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include "declarative/AnyView.h"
#include "declarative/EnvironmentValues.h"
#include "declarative/Geometry.h"
#include "declarative/ViewContent.h"
#include "declarative/ViewTraits.h"
#include "graphics/EdgeInsets.h"
#include "graphics/Rect.h"
#include "graphics/Size.h"
#include "observation/Animation.h"
#include "ui/Forward.h"

namespace declarative {

namespace detail {
class LayoutPass;
class ViewNode;
} // namespace detail

/// What a primitive is told when it makes or updates its view.
class Context {
public:
    Context(const EnvironmentValues& environment, std::optional<observation::Animation> animation)
        : environment_(environment), animation_(animation) {}
    /// The environment at the primitive's place.
    const EnvironmentValues& environment() const { return environment_; }
    /// The animation of the update in progress; none when changes apply at once. The evaluator already
    /// runs `updateView` inside it: view property changes made there animate by themselves.
    const std::optional<observation::Animation>& animation() const { return animation_; }

private:
    const EnvironmentValues& environment_;
    std::optional<observation::Animation> animation_;
};

/// One child as its container lays it out: a view that makes a `ui::View` (views that make none, such
/// as groups and composites, are looked through, so a group of three gives three children).
class LayoutChild {
public:
    LayoutChild(detail::LayoutPass& pass, detail::ViewNode& node, const ViewTraits& traits)
        : pass_(&pass), node_(&node), traits_(&traits) {}

    /// The child's answer to `proposal` (cached for the pass).
    gfx::Size sizeThatFits(ProposedSize proposal) const;
    /// Gives the child `frame`, in the container's child space (see `Primitive::childContainer`). When
    /// the pass only measures, the frame is recorded for the container's own questions (baselines).
    void place(const gfx::Rect& frame) const;
    /// The distance from the child's top to its first text baseline at `size`; its height without text.
    double firstBaseline(gfx::Size size) const;
    /// For a `Spacer`: its minimum length along a stack's axis.
    std::optional<double> spacerMinLength() const;
    /// The frame `place` last gave the child in a measuring pass (for baselines).
    std::optional<gfx::Rect> measuredFrame() const;
    const ViewTraits& traits() const { return *traits_; }
    const Primitive& primitive() const;
    /// The child's view (made before layout, except for a deferred row).
    ui::View& view() const;

    // MARK: Rows of a lazy container (see `Primitive::laysOutRowsLazily`)
    /// True for a row not evaluated yet (or put away): it has no view, no size and is not placed.
    bool isDeferred() const;
    /// The type of the row this child is or is in, for estimating the height of rows of its kind.
    std::type_index rowType() const;
    /// The height the row took when last laid out, kept while it is put away; none before.
    std::optional<double> rowHeight() const;
    /// Records the height the row takes now; gives the one it took before.
    std::optional<double> recordRowHeight(double height) const;
    /// Asks the pass to evaluate this deferred row (it lies in sight) and lay out again.
    void requestShown() const;
    /// Asks the pass to put this row away (it lies far out of sight): its views go, its state stays.
    void requestPutAway() const;

private:
    detail::LayoutPass* pass_;
    detail::ViewNode* node_;
    const ViewTraits* traits_;
};

/// What a primitive is given when it answers a size or places its children.
class LayoutContext {
public:
    LayoutContext(detail::LayoutPass& pass, detail::ViewNode& node);
    /// The children, in order.
    const std::vector<LayoutChild>& children() const { return children_; }
    const EnvironmentValues& environment() const;
    /// True while the pass places views for real (false while it only measures).
    bool isPlacing() const;
    /// How far `rect` (in the primitive's own space) may grow on each side to reach past the safe area:
    /// the host's unsafe margin on each side where `rect` touches the safe area's edge, else 0.
    gfx::EdgeInsets safeAreaExtension(const gfx::Rect& rect) const;
    /// Where the children's views are (`Primitive::childContainer` of the view); null before it is made.
    ui::View* containerView() const;
    /// Lays the whole tree out again, later, for as long as the tree lives (a scrolled lazy list).
    std::function<void()> relayout() const;

private:
    detail::LayoutPass& pass_;
    detail::ViewNode& node_;
    std::vector<LayoutChild> children_;
};

/// The extension point: a view that makes and updates one `ui::View` and lays out its children.
///
/// The layout protocol: the parent proposes a size (each dimension optional, none
/// meaning "your ideal size"), the child answers the size it takes, and the parent places it with a
/// frame. `sizeThatFits` must not change anything; `placeChildren` calls `place` on every child.
/// The evaluator makes the view once per identity (`makeView`), then calls `updateView` at every
/// evaluation with the new description, and adds the children's views to `childContainer(view)`.
///
///     class BadgePrimitive final : public Primitive { ... };
///     AnyView Badge(std::string text) { return BadgePrimitive(std::move(text)); }
class Primitive : public detail::ViewContent {
public:
    /// Makes the view; `updateView` follows at once.
    virtual std::shared_ptr<ui::View> makeView(const Context& context) const = 0;
    /// Brings `view` (made by this primitive's type) up to this description.
    virtual void updateView(ui::View& /*view*/, const Context& /*context*/) const {}
    /// The child views, in order (none by default).
    virtual Children children() const { return {}; }
    /// The size this view takes for `proposal`.
    virtual gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& context) const = 0;
    /// Places the children inside `size`: by default each gets the whole size, centred.
    virtual void placeChildren(gfx::Size size, const LayoutContext& context) const;
    /// The first text baseline at `size`: by default the first child's, else the bottom edge.
    virtual double firstBaseline(gfx::Size size, const LayoutContext& context) const;
    /// Where the children's views go: the view itself by default (a scroll view's content, say).
    virtual ui::View& childContainer(ui::View& view) const { return view; }
    /// For spacers only.
    virtual std::optional<double> spacerMinLength() const { return std::nullopt; }
    /// True for a list and a section: their rows (through groups) are evaluated only once the layout
    /// asks for them (`LayoutChild::requestShown`), and are put away when far out of sight.
    virtual bool laysOutRowsLazily() const { return false; }
    /// True for modifiers: the traits of the view they modify (their last layout child) are theirs too.
    virtual bool forwardsContentTraits() const { return false; }

    Children evaluateChildren(detail::ViewNode& /*node*/) const final { return children(); }
    const Primitive* primitive() const final { return this; }
};

} // namespace declarative
