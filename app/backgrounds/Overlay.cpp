#include "backgrounds/Overlay.h"

namespace vayuna {

std::shared_ptr<Overlay> Overlay::create(const gfx::Rect& frame) {
    std::shared_ptr<Overlay> overlay(new Overlay());
    overlay->setFrame(frame);
    return overlay;
}

// The recognizer itself is not used. Without a handler, a tap does nothing.
void Overlay::performDismiss(ui::TapGestureRecognizer&) {
    if (dismissHandler) {
        dismissHandler();
    }
}

} // namespace vayuna
