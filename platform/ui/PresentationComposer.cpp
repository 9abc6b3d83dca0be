/*
 * Collects, per view, the values of running property tracks at a given progress, plus center
 * offsets, and writes the combined result to each view as presentation overrides. For each
 * property the absolute track with the highest sequence sets the base; without one, the view's
 * model value does, or else the newest relative track's target. Relative tracks add their
 * contributions on top of that base. apply also clears the overrides of views it presented last
 * time but not now, and returns the new set for the next call.
 */
#include "ui/PresentationComposer.h"

#include <algorithm>

#include "ui/View.h"
#include "ui/ViewProperties.h"

namespace ui {
namespace {

// Added offsets can overshoot: a model alpha of 0.8 plus an offset of 0.4 shows as 1.0.
void clampUnitOverrides(PresentationOverrides& overrides) {
    if (overrides.alpha) {
        overrides.alpha = std::clamp(*overrides.alpha, 0.0, 1.0);
    }
    if (overrides.shadowOpacity) {
        overrides.shadowOpacity = std::clamp(*overrides.shadowOpacity, 0.0, 1.0);
    }
}

} // namespace

void PresentationComposer::add(const PropertyTrack& track, double progress, bool blocksTouches) {
    const std::shared_ptr<View> view = track.view.lock();
    if (!view) {
        return;
    }
    // Entries are keyed by address, while the view itself is held weakly.
    Entry& entry = entries_[view.get()];
    entry.view = view;
    if (blocksTouches) {
        blocking_.insert(view.get());
    }
    // An existing accumulator is kept, so like comes from the first track seen for the key.
    auto [found, inserted] = entry.properties.try_emplace(track.key, Accumulator{track.like, {}, 0, {}, {}, 0});
    Accumulator& sum = found->second;
    const ValueComponents value = track.contribution(progress);
    if (track.absolute) {
        // With equal sequences the track added later wins.
        if (track.sequence >= sum.absoluteSequence) {
            sum.absolute = value;
            sum.absoluteSequence = track.sequence;
        }
        // Absolute tracks add no offset and set no latest target.
        return;
    }
    // Relative contributions add up: 0.2 and -0.5 give -0.3.
    sum.offset = sum.offset ? *sum.offset + value : value;
    if (track.sequence >= sum.latestSequence) {
        sum.latestTarget = track.to;
        sum.latestSequence = track.sequence;
    }
}

void PresentationComposer::addCenterOffset(const std::shared_ptr<View>& view, gfx::Vector offset) {
    Entry& entry = entries_[view.get()];
    entry.view = view;
    entry.centerOffset.dx += offset.dx;
    entry.centerOffset.dy += offset.dy;
}

PresentationOverrides PresentationComposer::overridesFor(const View& view, const Entry& entry) const {
    PresentationOverrides overrides;
    for (const auto& [key, sum] : entry.properties) {
        ValueComponents base;
        if (sum.absolute) {
            base = *sum.absolute;
        } else if (const auto model = detail::modelValue(view, key)) {
            base = ValueComponents::of(*model);
        } else {
            // Used only when the view has no model value for the key.
            base = sum.latestTarget;
        }
        const ValueComponents shown = sum.offset ? base + *sum.offset : base;
        detail::setOverride(overrides, key, shown.toValue(sum.like));
    }
    if (entry.centerOffset != gfx::Vector::zero()) {
        overrides.centerOffset = entry.centerOffset;
    }
    clampUnitOverrides(overrides);
    return overrides;
}

std::map<const View*, std::weak_ptr<View>>
PresentationComposer::apply(const std::map<const View*, std::weak_ptr<View>>& before) const {
    std::map<const View*, std::weak_ptr<View>> presented;
    for (const auto& [key, entry] : entries_) {
        // Views that are gone are dropped from the result.
        if (const std::shared_ptr<View> view = entry.view.lock()) {
            view->setPresentationOverrides(overridesFor(*view, entry));
            presented.emplace(key, entry.view);
        }
    }
    // Views presented last time but absent now get their overrides cleared.
    for (const auto& [key, weak] : before) {
        if (presented.contains(key)) {
            continue;
        }
        if (const std::shared_ptr<View> view = weak.lock()) {
            view->setPresentationOverrides({});
        }
    }
    return presented;
}

std::map<const View*, std::weak_ptr<View>> PresentationComposer::animatedViews() const {
    std::map<const View*, std::weak_ptr<View>> views;
    for (const auto& [key, entry] : entries_) {
        // Views with only a center offset are left out.
        if (!entry.properties.empty()) {
            views.emplace(key, entry.view);
        }
    }
    return views;
}

} // namespace ui
