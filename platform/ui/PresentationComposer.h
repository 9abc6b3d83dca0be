#pragma once

#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "graphics/Vector.h"
#include "ui/PropertyTrack.h"
#include "ui/ValueComponents.h"

namespace ui {

/// Adds up what every running animation shows for one frame and writes the result into the views'
/// presentation overrides. Made afresh for each pass of the engine.
class PresentationComposer {
public:
    /// Adds `track` at `progress`; `blocksTouches` when its animation keeps touches off the view.
    void add(const PropertyTrack& track, double progress, bool blocksTouches);
    /// Moves the drawn centre of `view` by `offset` (motion effects), on top of any animation.
    void addCenterOffset(const std::shared_ptr<View>& view, gfx::Vector offset);

    /// Writes every view's overrides; views presented before but not now get empty overrides. Returns the
    /// views presented now, for the next pass.
    std::map<const View*, std::weak_ptr<View>> apply(const std::map<const View*, std::weak_ptr<View>>& before) const;
    /// The views whose animations keep touches off them.
    const std::set<const View*>& viewsBlockingTouches() const { return blocking_; }
    /// The views some track moves.
    std::map<const View*, std::weak_ptr<View>> animatedViews() const;

private:
    struct Accumulator {
        AnimatableValue like;
        std::optional<ValueComponents> absolute;
        std::uint64_t absoluteSequence = 0;
        std::optional<ValueComponents> offset;
        /// The model value the latest additive track settles at (for properties the view cannot report).
        ValueComponents latestTarget;
        std::uint64_t latestSequence = 0;
    };
    struct Entry {
        std::weak_ptr<View> view;
        std::map<PropertyKey, Accumulator> properties;
        gfx::Vector centerOffset;
    };

    PresentationOverrides overridesFor(const View& view, const Entry& entry) const;

    std::unordered_map<const View*, Entry> entries_;
    std::set<const View*> blocking_;
};

} // namespace ui
