#pragma once

#include <functional>
#include <memory>

#include "ui/VisualEffectView.h"

namespace vayuna {

/// The dashboard's blurred backing. Masked to the panel's polygon, it is transparent outside it: a touch
/// that lands there (inside the square, outside the polygon) runs `dismissSelf`.
class DashboardBlurEffect final : public ui::VisualEffectView {
public:
    static std::shared_ptr<DashboardBlurEffect> create(gfx::BlurStyle style, const gfx::Rect& frame = {});

    std::function<void()> dismissSelf;

    void touchesBegan(const ui::TouchSet& touches, const ui::TouchEvent& event) override;

private:
    explicit DashboardBlurEffect(gfx::BlurStyle style) : ui::VisualEffectView(style) {}
};

} // namespace vayuna
