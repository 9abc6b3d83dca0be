/*
 * Loads the confirm button from its interface file, places it on the host for the display type and
 * host screen, wires its button to the stored action and fades it in. Its outlets are held weakly,
 * and the backdrop is rounded again on each layout.
 */
#include "backgrounds/ConfirmBackgroundButton.h"

#include "foundation/Console.h"
#include "ui/PropertyAnimator.h"

#include "backgrounds/ImageMenuInterfaces.h"
#include "shell/Display.h"

namespace vayuna {

namespace {

constexpr double notchedCenterY = 290;
constexpr double centerY = 265;
constexpr double offMainScreenShift = -43.5;

} // namespace

std::shared_ptr<ConfirmBackgroundButton> ConfirmBackgroundButton::create(const gfx::Rect& frame) {
    std::shared_ptr<ConfirmBackgroundButton> made(new ConfirmBackgroundButton());
    made->setFrame(frame);
    return made;
}

std::shared_ptr<ConfirmBackgroundButton> ConfirmBackgroundButton::add(ui::View& host, PickerHostType hostType,
                                                                       std::function<void()> action) {
    auto made = loadFirstObject<ConfirmBackgroundButton>("ConfirmBackgroundButton");
    // The centre y is 290 on notched displays and 265 otherwise. Hosts other than the main screen
    // move it up by 43.5, to 246.5 or 221.5.
    double y = Display::type() == DisplayType::iphoneXFamily ? notchedCenterY : centerY;
    if (hostType.screen() != PickerHostType::Screen::mainScreen) {
        y += offMainScreenShift;
    }
    made->setCenter({host.center().x, y});
    made->confirmAction = std::move(action);
    const auto button = made->button();
    if (!button) {
        // The stop happens before the target is added, so no button is left without an action.
        foundation::fatalError("The confirm button has no button.");
    }
    button->addTarget(ui::ControlEvent::touchUpInside, made, &ConfirmBackgroundButton::performAction);
    // Starting at alpha 0 lets `show` fade it in after `showDelay`.
    made->setAlpha(0);
    made->show();
    return made;
}

void ConfirmBackgroundButton::show() {
    const std::weak_ptr<ui::View> weak = shared_from_this();
    auto animator = ui::PropertyAnimator::create(fadeDuration, ui::TimingCurve::linear(), [weak] {
        if (const auto self = weak.lock()) {
            self->setAlpha(1);
        }
    });
    animator->startAnimation(showDelay);
}

void ConfirmBackgroundButton::performAction(ui::Control&) {
    if (confirmAction) {
        confirmAction();
    }
}

bool ConfirmBackgroundButton::setOutlet(std::string_view name, std::shared_ptr<ui::View> view) {
    if (name == "buttonVisualEffectView") {
        buttonVisualEffectView_ = std::dynamic_pointer_cast<ui::VisualEffectView>(view);
        // Returns true only when the view cast to the expected class.
        return !buttonVisualEffectView_.expired();
    }
    if (name == "button") {
        button_ = std::dynamic_pointer_cast<ui::Button>(view);
        return !button_.expired();
    }
    return false;
}

void ConfirmBackgroundButton::layoutSubviews() {
    ui::View::layoutSubviews();
    if (const auto backdrop = buttonVisualEffectView()) {
        // This is reapplied on every layout pass, so the corner radius holds after size changes.
        backdrop->setCornerRadius(backdropCornerRadius);
        backdrop->setClipsToBounds(true);
    }
}

} // namespace vayuna
