/*
 * Implements the single-background switch row: outlets are matched by name to weak fields, the
 * switch's action resolves to imageSwitchToggled, which throttles changes, and each layout rounds
 * the blur and shadows the caption.
 */
#include "backgrounds/DashboardSwitch.h"

#include "backgrounds/DashboardInterfaceFiles.h"
#include "shell/AppSettings.h"

namespace vayuna {

std::shared_ptr<DashboardSwitch> DashboardSwitch::create(const gfx::Rect& frame) {
    std::shared_ptr<DashboardSwitch> row(new DashboardSwitch());
    row->setFrame(frame);
    return row;
}

// Starting 1000 seconds in the past puts the first change far beyond minimumInterval.
DashboardSwitch::DashboardSwitch()
    : lastSwitchTime_(foundation::Date::now().addingTimeInterval(-1000)) {}

bool DashboardSwitch::setOutlet(std::string_view name, std::shared_ptr<ui::View> view) {
    if (name == "effectsView") {
        return assignWeakOutlet(effectsView_, view);
    }
    if (name == "imageSwitch") {
        return assignWeakOutlet(imageSwitch_, view);
    }
    if (name == "label") {
        return assignWeakOutlet(label_, view);
    }
    return false;
}

std::function<void(ui::Control&)> DashboardSwitch::action(std::string_view name) {
    if (name != "imageSwitchToggled") {
        return {};
    }
    // The closure holds the row weakly, so a switch that outlives its row does nothing when
    // toggled.
    std::weak_ptr<ui::View> weak = weak_from_this();
    return [weak](ui::Control& sender) {
        if (const auto self = std::static_pointer_cast<DashboardSwitch>(weak.lock())) {
            self->imageSwitchToggled(sender);
        }
    };
}

void DashboardSwitch::imageSwitchToggled(ui::Control& sender) {
    auto* control = dynamic_cast<ui::Switch*>(&sender);
    if (!control) {
        return;
    }
    const foundation::Date now = foundation::Date::now();
    // Accepted at 0 s, a flick at 0.4 s is refused, while one at 1.2 s is accepted and becomes the
    // new reference time.
    if (now.timeIntervalSince(lastSwitchTime_) > minimumInterval) {
        lastSwitchTime_ = now;
        if (switchToggled) {
            switchToggled(control->isOn());
        }
        return;
    }
    // On refusal the switch returns to the stored flag and switchToggled is not called.
    control->setOn(AppSettings::mainscreenBackgrounds().singleBackgroundInEffect(), false);
}

void DashboardSwitch::layoutSubviews() {
    ui::View::layoutSubviews();
    // The blur's corners are rounded and clipped on every layout pass; nothing happens while its
    // weak outlet is empty.
    if (const auto effects = effectsView()) {
        effects->setCornerRadius(cornerRadius);
        effects->setClipsToBounds(true);
    }
    applyLabelShadow();
}

void DashboardSwitch::applyLabelShadow() {
    const auto caption = label();
    if (!caption) {
        return;
    }
    caption->setShadowColor(gfx::Color::black());
    caption->setShadowOffset({0, 2});
    caption->setShadowOpacity(0.5);
    caption->setShadowRadius(1);
}

} // namespace vayuna
