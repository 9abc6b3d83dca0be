/*
 * Fades the uniform tint to alpha 0 or 1 through an animation token built from a single custom
 * step, and stops the program if no tint is connected.
 */
#include "backgrounds/ChangeableOverlay.h"

#include "foundation/Console.h"

#include "backgrounds/AnimationToken.h"

namespace vayuna {

void ChangeableOverlay::updateUniformTint(bool hidden) {
    auto tint = uniformTint();
    if (!tint) {
        foundation::fatalError("The uniform tint is not connected.");
    }
    const double alpha = hidden ? 0.0 : 1.0;
    // Released at once: the fade starts now.
    AnimationToken::inSequence(
        std::move(tint),
        {VYAnimation::custom([alpha](ui::View& view) { view.setAlpha(alpha); }, uniformTintFadeDuration)});
}

} // namespace vayuna
