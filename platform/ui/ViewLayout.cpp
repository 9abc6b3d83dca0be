/*
 * Handles layout invalidation and layout passes for a view tree. `setNeedsLayout` flags a view and
 * marks every ancestor as having work below it; the root is told only if it is a `Window`.
 * `layoutIfNeeded` starts a pass at the highest ancestor with its own pending work. The pass first
 * hands safe-area insets down the tree, then runs constraints and `layoutSubviews` for each
 * flagged view, then descends. Constraints register weakly with each view they affect, and each
 * superview gathers those of its subviews for the solver.
 */
#include <algorithm>

#include "ui/LayoutConstraint.h"
#include "ui/LayoutSolver.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

void View::setNeedsLayout() {
    needsLayout_ = true;
    markSubtreeNeedsLayout();
}

void View::markSubtreeNeedsLayout() {
    // Walks up through the weak superview links to the root, so that the pass below can reach this
    // view from any ancestor.
    for (View* view = this; view != nullptr; view = view->superview_.lock().get()) {
        view->subtreeNeedsLayout_ = true;
        if (view->superview_.expired()) {
            if (auto* window = dynamic_cast<Window*>(view)) {
                window->layoutDidInvalidate(Passkey<View>{});
            }
        }
    }
}

void View::layoutIfNeeded() {
    View* top = this;
    // Finds the highest ancestor with work of its own. With A above B above C, B needing layout
    // and the call made on C, the pass starts at B and reaches C. With none, it starts at this
    // view.
    for (View* view = superview_.lock().get(); view != nullptr; view = view->superview_.lock().get()) {
        if (view->needsLayout_ || view->geometryChanged_) {
            top = view;
        }
    }
    top->layoutPass();
}

void View::layoutPass() {
    if (!needsLayout_ && !subtreeNeedsLayout_ && !geometryChanged_) {
        return;
    }
    // A layout callback may remove this view from its superview and drop its last owner; this
    // keeps it alive until the pass ends.
    const std::shared_ptr<View> keepAlive = shared_from_this();
    if (geometryChanged_) {
        refreshSafeAreas();
    }
    // Cleared before `layoutSubviews`, so that a `setNeedsLayout` raised during it marks this view
    // again rather than being lost.
    subtreeNeedsLayout_ = false;
    if (needsLayout_) {
        needsLayout_ = false;
        // A copy: the observer may replace itself.
        const LayoutObserver observer = layoutObserver_;
        if (observer.willLayoutSubviews) {
            observer.willLayoutSubviews();
        }
        // Constraints are solved before `layoutSubviews`, so an override sees the solved frames
        // and can adjust them.
        applyConstraints();
        layoutSubviews();
        if (observer.didLayoutSubviews) {
            observer.didLayoutSubviews();
        }
    }
    // Iterates a copy because a pass can change `subviews_`; the superview check skips a subview
    // that was moved elsewhere meanwhile.
    for (const std::shared_ptr<View>& subview : std::vector(subviews_)) {
        if (subview->superview_.lock().get() == this) {
            subview->layoutPass();
        }
    }
}

void View::refreshSafeAreas() {
    (void)refreshSafeAreas(safeAreaInsets());
}

// Each view's insets come from its parent's, handed down rather than worked out again from the root for
// every view; once a view was told of a change (its handler may move insets anywhere), they are read
// afresh, as before.
bool View::refreshSafeAreas(const gfx::EdgeInsets& insets) {
    geometryChanged_ = false;
    bool notified = false;
    // An unset `notifiedSafeArea_` counts as zero, so a view whose first insets are zero is never
    // notified.
    if (insets != notifiedSafeArea_.value_or(gfx::EdgeInsets::zero())) {
        notifiedSafeArea_ = insets;
        needsLayout_ = true;
        subtreeNeedsLayout_ = true;
        const std::shared_ptr<View> keepAlive = shared_from_this();
        safeAreaInsetsDidChange();
        notified = true;
    }
    // Until some handler has run, each subview's insets are derived from this view's. Afterwards
    // they are read afresh through `safeAreaInsets()`.
    for (const std::shared_ptr<View>& subview : std::vector(subviews_)) {
        const gfx::EdgeInsets own =
            notified ? subview->safeAreaInsets()
                     : subview->addingAdditionalInsets(subview->insetsInheritedFrom(*this, insets));
        // The call comes before `||`, so it is never skipped once `notified` is already true.
        notified = subview->refreshSafeAreas(own) || notified;
        // Keeps this view's flag true when any subview below had its insets changed and was
        // marked.
        subtreeNeedsLayout_ = subtreeNeedsLayout_ || subview->subtreeNeedsLayout_;
    }
    return notified;
}

void View::setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
    if (translates == translatesAutoresizingMask_) {
        return;
    }
    translatesAutoresizingMask_ = translates;
    // The superview solves this view's frame in `applyConstraints`, so the superview is the one
    // invalidated.
    if (const std::shared_ptr<View> parent = superview_.lock()) {
        parent->setNeedsLayout();
    }
}

void View::invalidateIntrinsicContentSize() {
    if (const std::shared_ptr<View> parent = superview_.lock()) {
        parent->setNeedsLayout();
    }
}

void View::pinEdges(View& container) {
    // Translation is turned off first; otherwise `applyConstraints` skips this view and these
    // constraints go unsolved.
    setTranslatesAutoresizingMaskIntoConstraints(false);
    LayoutConstraint::activate({
        leadingAnchor().constraint(container.leadingAnchor()),
        trailingAnchor().constraint(container.trailingAnchor()),
        topAnchor().constraint(container.topAnchor()),
        bottomAnchor().constraint(container.bottomAnchor()),
    });
}

namespace {

// Whether every view `constraint` names is `view` or one of its subviews: a subview's constraints on its
// own subviews belong to that subview's pass, and would only confuse this one.
bool relatesOnlyTo(const LayoutConstraint& constraint, const View& view) {
    auto belongs = [&](const LayoutAnchor& anchor) {
        const std::shared_ptr<View> named = anchor.view();
        // The anchor's view must be `view` itself or a direct subview of it; deeper views are
        // rejected.
        return named && (named.get() == &view || named->superview().get() == &view);
    };
    const auto& second = constraint.secondAnchor();
    // A constraint without a second anchor is judged by its first anchor alone.
    return belongs(constraint.firstAnchor()) && (!second || belongs(*second));
}

} // namespace

void View::applyConstraints() {
    std::vector<View*> targets;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints;
    for (const std::shared_ptr<View>& subview : subviews_) {
        if (subview->translatesAutoresizingMask_) {
            continue;
        }
        targets.push_back(subview.get());
        for (const std::weak_ptr<LayoutConstraint>& weak : subview->affectingConstraints_) {
            const std::shared_ptr<LayoutConstraint> constraint = weak.lock();
            if (constraint && constraint->isActive() && relatesOnlyTo(*constraint, *this) &&
                std::find(constraints.begin(), constraints.end(), constraint) == constraints.end()) {
                constraints.push_back(constraint);
            }
        }
    }
    if (!targets.empty()) {
        solveLayout(*this, targets, constraints);
    }
}

void View::registerConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    // Held weakly, so registering never keeps a constraint alive.
    affectingConstraints_.push_back(constraint);
}

void View::unregisterConstraint(const LayoutConstraint& constraint) {
    std::erase_if(affectingConstraints_, [&](const std::weak_ptr<LayoutConstraint>& weak) {
        const std::shared_ptr<LayoutConstraint> held = weak.lock();
        // Also prunes constraints that have already died.
        return !held || held.get() == &constraint;
    });
}

void View::deactivateConstraintsLeavingSubtree() {
    std::vector<std::shared_ptr<LayoutConstraint>> leaving;
    collectConstraintsLeaving(*this, leaving);
    LayoutConstraint::deactivate(leaving);
}

// Gathers, from this view and every descendant, each live constraint whose owner is not a
// descendant of `subtreeRoot`. Constraints without an owner are skipped; `subtreeRoot` stays the
// view where the search began.
void View::collectConstraintsLeaving(const View& subtreeRoot, std::vector<std::shared_ptr<LayoutConstraint>>& into) const {
    for (const std::weak_ptr<LayoutConstraint>& weak : affectingConstraints_) {
        const std::shared_ptr<LayoutConstraint> constraint = weak.lock();
        const std::shared_ptr<View> owner = constraint ? constraint->owner() : nullptr;
        if (owner && !owner->isDescendant(subtreeRoot)) {
            into.push_back(constraint);
        }
    }
    for (const std::shared_ptr<View>& subview : subviews_) {
        subview->collectConstraintsLeaving(subtreeRoot, into);
    }
}

} // namespace ui
