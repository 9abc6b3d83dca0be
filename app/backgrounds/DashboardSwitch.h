#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Date.h"
#include "ui/Label.h"
#include "ui/NibOwner.h"
#include "ui/Switch.h"
#include "ui/View.h"
#include "ui/VisualEffectView.h"

namespace vayuna {

/// The small blurred row above the dashboard that turns the single background for all conditions on
/// or off. Loaded from the interface file "DashboardSwitch"; its outlets are weak (the row's subviews
/// own them). A change less than `minimumInterval` after the last accepted one is refused and the
/// switch snaps back to the stored flag, so quick flicks cannot pile up the buttons' springs.
class DashboardSwitch final : public ui::View, public ui::NibOwner {
public:
    static constexpr double cornerRadius = 15;
    static constexpr double minimumInterval = 1.0;

    /// An empty row; the interface file connects its parts.
    static std::shared_ptr<DashboardSwitch> create(const gfx::Rect& frame = {});

    /// Runs with the new value of each accepted change.
    std::function<void(bool)> switchToggled;

    std::shared_ptr<ui::VisualEffectView> effectsView() const { return effectsView_.lock(); }
    std::shared_ptr<ui::Switch> imageSwitch() const { return imageSwitch_.lock(); }
    std::shared_ptr<ui::Label> label() const { return label_.lock(); }
    foundation::Date lastSwitchTime() const { return lastSwitchTime_; }

    /// The value-changed action of `imageSwitch`.
    void imageSwitchToggled(ui::Control& sender);
    /// A soft black shadow under the caption.
    void applyLabelShadow();

    // NibOwner.
    bool setOutlet(std::string_view name, std::shared_ptr<ui::View> view) override;
    std::function<void(ui::Control&)> action(std::string_view name) override;
    std::vector<std::string> requiredOutlets() const override { return {"effectsView", "imageSwitch", "label"}; }

protected:
    void layoutSubviews() override;

private:
    DashboardSwitch();

    std::weak_ptr<ui::VisualEffectView> effectsView_;
    std::weak_ptr<ui::Switch> imageSwitch_;
    std::weak_ptr<ui::Label> label_;
    // Far enough back that the first change is always accepted.
    foundation::Date lastSwitchTime_;
};

} // namespace vayuna
