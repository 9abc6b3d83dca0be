/*
 * Runs a controller transition as a view animation, or runs the changes and the completion
 * straight away when the duration is zero or less.
 */
#include "ui/TransitionDriver.h"

#include "ui/ViewAnimation.h"

namespace ui::detail {

void runTransition(double duration, const std::function<void()>& changes, std::function<void()> completion) {
    if (duration <= 0) {
        changes();
        completion();
        return;
    }
    // The animation's finished flag is dropped, so the completion runs the same way either way.
    animate(duration, changes, [completion = std::move(completion)](bool) { completion(); });
}

} // namespace ui::detail
