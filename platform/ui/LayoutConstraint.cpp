/*
 * Keeps a constraint's active state in step with its views. Activating finds the nearest common
 * ancestor, stores the constraint in that view's list and registers it with each constrained view;
 * deactivating undoes these steps. Every change that can move a view marks the superviews of the
 * constrained views as needing layout, because the solver runs there.
 */
#include "ui/LayoutConstraint.h"

#include <algorithm>

#include "foundation/Console.h"
#include "ui/View.h"

namespace ui {

namespace {

/// The nearest view that both views are in (either may be it); null when they share no tree.
std::shared_ptr<View> commonAncestor(const std::shared_ptr<View>& first, const std::shared_ptr<View>& second) {
    // A constant-size constraint involves one view, and that view owns it.
    if (!second) {
        return first;
    }
    // Climbs upwards from the first view; the first ancestor that also contains the second is the
    // nearest one.
    for (std::shared_ptr<View> view = first; view; view = view->superview()) {
        if (second->isDescendant(*view)) {
            return view;
        }
    }
    return nullptr;
}

} // namespace

std::shared_ptr<LayoutConstraint> LayoutConstraint::create(const LayoutAnchor& first, std::optional<LayoutAnchor> second,
                                                           double multiplier, double constant) {
    return std::make_shared<LayoutConstraint>(CreateKey{}, first, std::move(second), multiplier, constant);
}

LayoutConstraint::LayoutConstraint(CreateKey, const LayoutAnchor& first, std::optional<LayoutAnchor> second,
                                   double multiplier, double constant)
    : first_(first), second_(std::move(second)), multiplier_(multiplier), constant_(constant) {}

void LayoutConstraint::activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const std::shared_ptr<LayoutConstraint>& constraint : constraints) {
        constraint->setActive(true);
    }
}

void LayoutConstraint::deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const std::shared_ptr<LayoutConstraint>& constraint : constraints) {
        constraint->setActive(false);
    }
}

void LayoutConstraint::setActive(bool active) {
    // Activating an active constraint or deactivating an inactive one does nothing, so activate()
    // and deactivate() can take lists that mix both states.
    if (active == active_) {
        return;
    }
    const std::shared_ptr<View> first = first_.view();
    const std::shared_ptr<View> second = second_ ? second_->view() : nullptr;
    if (active) {
        const std::shared_ptr<View> owner = first ? commonAncestor(first, second) : nullptr;
        // This also fails when a second anchor exists but its view is already gone, so a
        // constraint with an unresolved side is never activated.
        if (!owner || (second_ && !second)) {
            foundation::fatalError("A layout constraint can only be activated between views of one view tree.");
        }
        const std::shared_ptr<LayoutConstraint> self = shared_from_this();
        owner->constraints_.push_back(self);
        first->registerConstraint(self);
        // A constraint between two attributes of one view registers only once.
        if (second && second != first) {
            second->registerConstraint(self);
        }
        owner_ = owner;
        active_ = true;
        markLayoutNeeded();
        return;
    }
    markLayoutNeeded();
    // Removing the owner's entry can drop the last strong reference. This copy keeps the object
    // alive until the method returns.
    const std::shared_ptr<LayoutConstraint> keepAlive = shared_from_this();
    if (const std::shared_ptr<View> owner = owner_.lock()) {
        std::erase(owner->constraints_, keepAlive);
    }
    for (const std::shared_ptr<View>& view : {first, second}) {
        if (view) {
            view->unregisterConstraint(*this);
        }
    }
    owner_.reset();
    active_ = false;
}

void LayoutConstraint::setConstant(double constant) {
    if (constant == constant_) {
        return;
    }
    constant_ = constant;
    // An inactive constraint is not solved, so there is no layout to redo.
    if (active_) {
        markLayoutNeeded();
    }
}

void LayoutConstraint::markLayoutNeeded() const {
    for (const std::shared_ptr<View>& view : {first_.view(), second_ ? second_->view() : nullptr}) {
        if (const std::shared_ptr<View> parent = view ? view->superview() : nullptr) {
            parent->setNeedsLayout();
        }
    }
}

} // namespace ui
