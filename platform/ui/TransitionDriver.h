#pragma once

#include <functional>

namespace ui::detail {

/// The one place controller transitions get their timing from: `step` receives the eased progress
/// (0...1] on each display-link frame for `duration` seconds of the process clock, then `completion`
/// runs once. A non-positive duration runs `step(1)` and `completion` at once, inside the call.
///
/// FIXME: drive this through the view animation engine once it is merged, so transitions compose with
/// other animations of the same views; until then the model frames move frame by frame.
void runTransition(double duration, std::function<void(double progress)> step, std::function<void()> completion);

/// The curve every transition uses: ease in, ease out.
double easeInOut(double t);

} // namespace ui::detail
