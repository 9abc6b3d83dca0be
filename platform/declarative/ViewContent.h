#pragma once

#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "declarative/EnvironmentValues.h"
#include "declarative/ExplicitId.h"
#include "declarative/ViewTraits.h"
#include "observation/Animation.h"

namespace declarative {
class AnyView;
class Primitive;
using Children = std::vector<AnyView>;
} // namespace declarative

namespace declarative::detail {

class ViewNode;

/// One immutable view description, as `AnyView` shares it. The evaluator keeps one node per description
/// at each identity and asks it, at every evaluation, for its children and for what it adds to its
/// subtree. Views that are not primitives make no `ui::View` and lay out as their children do.
class ViewContent {
public:
    virtual ~ViewContent() = default;

    /// The type that, with the position (or the explicit id), makes the view's identity.
    virtual std::type_index identityType() const { return typeid(*this); }
    /// An explicit identity that replaces the position.
    virtual std::optional<ExplicitId> explicitId() const { return std::nullopt; }
    /// The children, evaluated now (a composite's body runs here, bound to `node`).
    virtual Children evaluateChildren(ViewNode& node) const = 0;
    /// What the view changes in its subtree's environment.
    virtual void adjustEnvironment(EnvironmentValues& /*values*/) const {}
    /// What the view says to the container about the views below it.
    virtual void adjustTraits(ViewTraits& /*traits*/) const {}
    /// Set when the view replaces the animation of its subtree's changes (the inner optional may be
    /// empty: no animation).
    virtual std::optional<std::optional<observation::Animation>> animationOverride() const {
        return std::nullopt;
    }
    /// The name tests look the view up by.
    virtual std::optional<std::string> accessibilityIdentifier() const { return std::nullopt; }
    /// Life-cycle hooks, run by the evaluator on the main loop.
    virtual void didAppear(ViewNode& /*node*/) const {}
    virtual void didDisappear(ViewNode& /*node*/) const {}
    /// For views that stand for several (groups, sections): the same view with `modify` applied to each
    /// of its views, as a modifier of a group applies to its views one by one. None for the others.
    virtual std::optional<AnyView> modifyingEach(const std::function<AnyView(const AnyView&)>& modify) const;
    /// True for the views that stand for several or none (groups, sections, the empty view, and the
    /// modifiers around them): a lazy list evaluates them at once and defers the rows inside.
    virtual bool standsForSeveral() const { return false; }
    /// The primitive when this view makes a `ui::View` of its own; none for the views that lay out as
    /// their children (composites, groups, environment and life-cycle modifiers).
    virtual const Primitive* primitive() const { return nullptr; }
};

/// `modify(view)`, or for a group or a section, its views each modified (see `modifyingEach`).
AnyView modifyEach(const AnyView& view, const std::function<AnyView(const AnyView&)>& modify);
/// `children` each given to `modifyEach`, each keeping its explicit identity outermost.
Children modifyEach(const Children& children, const std::function<AnyView(const AnyView&)>& modify);

} // namespace declarative::detail
