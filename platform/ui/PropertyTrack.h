#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/AnimatableProperty.h"
#include "ui/Forward.h"
#include "ui/ValueComponents.h"

namespace ui {

/// One property of one view being moved by one animation. Owned by the animation that made it; holds
/// the view weakly.
///
/// Animations add up: a track contributes an offset from the model value that falls to zero at its end,
/// so several tracks on one property stack, what is shown never jumps when a new one starts, and the
/// last model value is where everything settles. An absolute track (a layer animation) instead replaces
/// the model value while it runs.
struct PropertyTrack {
    /// A value the track passes at a fraction of its time.
    struct Key {
        double time = 0.0;
        ValueComponents value;
    };

    std::weak_ptr<View> view;
    PropertyKey key;
    /// The kind of value (for converting components back).
    AnimatableValue like;
    /// Additive: the model before and after the change. Absolute: the values shown at the start and end.
    ValueComponents from;
    ValueComponents to;
    /// Keyframed tracks only: the values in time order, from time 0 (the model before) to the last key.
    std::vector<Key> keys;
    bool cubic = false;
    bool absolute = false;
    /// The fraction of the owner's timeline at which this track starts (tracks added to a running
    /// animator start where it is).
    double startFraction = 0.0;
    /// Creation order; later tracks win where only one value can be shown.
    std::uint64_t sequence = 0;

    /// The additive offset (or, absolute, the value) at `progress` of the track (0 start, 1 end).
    ValueComponents contribution(double progress) const;
    /// The keyframed value at `time` (0...1), linear or cubic between the keys.
    ValueComponents keyframedValue(double time) const;
    /// The next creation number.
    static std::uint64_t nextSequence();
};

} // namespace ui
