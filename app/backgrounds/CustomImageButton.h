#pragma once

#include <functional>
#include <memory>

#include "backgrounds/LargeTapAreaButton.h"

namespace vayuna {

/// The icon button of the screens (change-image, export, memories): a large-tap-area button that draws
/// its icon aspect-fit, smoothly downscaled and untinted. The screens' interface files make it; there is
/// no way to make one in code with a frame.
class CustomImageButton : public LargeTapAreaButton {
public:
    /// The button as an interface file makes it, showing `icon` in the normal state.
    static std::shared_ptr<CustomImageButton> create(gfx::Image icon);

    /// Fades the button's alpha to `alpha` over `duration` seconds. The animation holds the button weakly
    /// and changes nothing once the button is gone; `completion` still runs.
    void animateAlpha(double alpha, double duration, std::function<void(bool)> completion = {});

protected:
    CustomImageButton() : LargeTapAreaButton(ui::ButtonType::custom) {}
};

} // namespace vayuna
