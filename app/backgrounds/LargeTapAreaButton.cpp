#include "backgrounds/LargeTapAreaButton.h"

namespace vayuna {

std::shared_ptr<LargeTapAreaButton> LargeTapAreaButton::create(ui::ButtonType type, const gfx::Rect& frame) {
    std::shared_ptr<LargeTapAreaButton> button(new LargeTapAreaButton(type));
    button->finishCreating(frame);
    return button;
}

// Negative insets grow the rectangle, so a 24 × 24 button accepts points from -20 to 44 on each
// axis.
bool LargeTapAreaButton::pointInside(gfx::Point point) const {
    return bounds().insetBy(-tapMargin, -tapMargin).contains(point);
}

} // namespace vayuna
