#pragma once

#include <memory>
#include <vector>

#include "ui/AnimationCapture.h"
#include "ui/PropertyAnimator.h"

namespace ui::detail {

/// What keyframe and layer animations, which are property animators with tracks built by hand, need of
/// an animator beyond its public interface.
class AnimatorAccess {
public:
    /// Gives an inactive animator `tracks` to run, as though its blocks had made them.
    static void adoptTracks(PropertyAnimator& animator, std::vector<PropertyTrack> tracks);
    /// Ends an animator without touching any model value, as a replaced layer animation ends: its
    /// completions run (on the next turn) with `current`.
    static void cancel(PropertyAnimator& animator);
    /// Builds the additive track of one captured change.
    static PropertyTrack trackFor(const CapturedChange& change, double startFraction);
};

} // namespace ui::detail
