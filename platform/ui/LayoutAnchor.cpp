/*
 * Builds inactive constraints from anchors by passing both anchors, a multiplier and a constant to
 * LayoutConstraint::create. Position anchors always use multiplier 1, and a size-only constraint
 * passes no second anchor.
 */
#include "ui/LayoutAnchor.h"

#include "ui/LayoutConstraint.h"

namespace ui {

std::shared_ptr<LayoutConstraint> XAxisAnchor::constraint(const XAxisAnchor& other, double constant) const {
    return LayoutConstraint::create(*this, other, 1.0, constant);
}

std::shared_ptr<LayoutConstraint> YAxisAnchor::constraint(const YAxisAnchor& other, double constant) const {
    return LayoutConstraint::create(*this, other, 1.0, constant);
}

std::shared_ptr<LayoutConstraint> DimensionAnchor::constraint(double constant) const {
    // With no second anchor the solver reads this as first = constant, so the multiplier 1.0 has
    // no effect.
    return LayoutConstraint::create(*this, std::nullopt, 1.0, constant);
}

std::shared_ptr<LayoutConstraint> DimensionAnchor::constraint(const DimensionAnchor& other, double multiplier,
                                                              double constant) const {
    return LayoutConstraint::create(*this, other, multiplier, constant);
}

} // namespace ui
