/*
 * Makes the dashboard's blurred backing and turns a touch on its transparent part into a
 * dismissal.
 */
#include "backgrounds/DashboardBlurEffect.h"

#include "ui/Snapshot.h"
#include "ui/Touch.h"

namespace vayuna {

std::shared_ptr<DashboardBlurEffect> DashboardBlurEffect::create(gfx::BlurStyle style, const gfx::Rect& frame) {
    std::shared_ptr<DashboardBlurEffect> view(new DashboardBlurEffect(style));
    view->setFrame(frame);
    // Creation is finished only after the frame is set.
    view->finishCreation();
    return view;
}

void DashboardBlurEffect::touchesBegan(const ui::TouchSet& touches, const ui::TouchEvent&) {
    if (touches.empty()) {
        return;
    }
    // Only the first touch counts. An alpha of zero at that point means it lies outside the
    // polygon mask.
    const gfx::Point point = touches.front().location(this);
    if (ui::alphaAt(*this, point) == 0 && dismissSelf) {
        dismissSelf();
    }
}

} // namespace vayuna
