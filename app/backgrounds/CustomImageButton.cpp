/*
 * Creates icon buttons and fades their alpha. create sets the icon and its drawing options on the
 * image view, then hands that same image to the button for the normal state.
 */
#include "backgrounds/CustomImageButton.h"

#include "ui/ViewAnimation.h"

namespace vayuna {

std::shared_ptr<CustomImageButton> CustomImageButton::create(gfx::Image icon) {
    std::shared_ptr<CustomImageButton> button(new CustomImageButton());
    button->finishCreating({});
    const auto& imageView = button->imageView();
    imageView->setImage(std::move(icon));
    imageView->setContentMode(gfx::ContentMode::scaleAspectFit);
    imageView->setMinificationFilter(ui::MinificationFilter::trilinear);
    // With no tint colour, the icon keeps its own colours.
    imageView->setTintColor(std::nullopt);
    button->setImage(imageView->image(), ui::ControlState::normal());
    button->setMinificationFilter(ui::MinificationFilter::trilinear);
    return button;
}

void CustomImageButton::animateAlpha(double alpha, double duration, std::function<void(bool)> completion) {
    // The button is held weakly, so a pending fade does not keep a removed button alive.
    std::weak_ptr<ui::View> weak = weak_from_this();
    ui::animate(
        duration,
        [weak, alpha] {
            if (const auto button = weak.lock()) {
                button->setAlpha(alpha);
            }
        },
        std::move(completion));
}

} // namespace vayuna
