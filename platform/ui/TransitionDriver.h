#pragma once

#include <functional>

namespace ui::detail {

/// The one place controller transitions get their timing from: `changes` sets the views' end state
/// inside a view animation of `duration` seconds with the default curve (ease in, ease out), so the
/// models change at once and the screen moves on the animation engine's frames; `completion` runs at
/// the animation's exact end. A non-positive duration applies `changes` and runs `completion` at once,
/// inside the call (an unanimated transition completes before it returns).
void runTransition(double duration, const std::function<void()>& changes, std::function<void()> completion);

} // namespace ui::detail
