#pragma once

#include <functional>
#include <optional>

#include "observation/Animation.h"
#include "ui/ViewAnimation.h"

namespace declarative::detail {

/// Runs `changes` as a view animation with `animation`'s curve and duration, or at once (even inside an
/// animation block) when there is none.
void animateViews(const std::optional<observation::Animation>& animation, const std::function<void()>& changes,
                  ui::AnimationCompletion completion = {});

} // namespace declarative::detail
