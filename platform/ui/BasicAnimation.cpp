/*
 * Runs a layer animation as a one-track property animator whose track sets the drawn value
 * outright, leaving the model untouched. `add` looks the key path up in a fixed table, fills unset
 * ends from the presented and model values, ends any animation under the same view and key, then
 * starts a new animator and records it in a process-wide registry. The registry holds animators
 * weakly, so `has` and `remove` see only ones still alive and active.
 */
#include "ui/BasicAnimation.h"

#include <map>

#include "foundation/Console.h"
#include "ui/AnimatorAccess.h"
#include "ui/PropertyAnimator.h"
#include "ui/View.h"
#include "ui/ViewProperties.h"

namespace ui {
namespace {


// Keyed by the view's address and the caller's key, so one key on two views names two separate
// animations.
std::map<std::pair<const View*, std::string>, std::weak_ptr<PropertyAnimator>>& registry() {
    static std::map<std::pair<const View*, std::string>, std::weak_ptr<PropertyAnimator>> animations;
    return animations;
}

std::shared_ptr<PropertyAnimator> running(const View& view, std::string_view key) {
    const auto found = registry().find({&view, std::string(key)});
    if (found == registry().end()) {
        return nullptr;
    }
    auto animator = found->second.lock();
    // An animator that has finished or stopped counts as none, even while its entry remains.
    return animator && animator->state() == AnimatingState::active ? animator : nullptr;
}

} // namespace

std::optional<PropertyKey> BasicAnimation::propertyFor(std::string_view keyPath) {
    static const std::map<std::string, AnimatableProperty, std::less<>> paths{
        {"opacity", AnimatableProperty::alpha},
        {"shadowOpacity", AnimatableProperty::shadowOpacity},
        {"cornerRadius", AnimatableProperty::cornerRadius},
        {"transform", AnimatableProperty::transform},
        {"position", AnimatableProperty::center},
        {"bounds", AnimatableProperty::bounds},
    };
    const auto found = paths.find(keyPath);
    if (found == paths.end()) {
        return std::nullopt;
    }
    return PropertyKey::of(found->second);
}

void BasicAnimation::add(View& view, std::string_view key) const {
    const auto property = propertyFor(keyPath);
    if (!property) {
        foundation::fatalError("A layer animation names a key path the views do not animate.");
    }
    remove(view, key);
    const AnimatableValue model = *detail::modelValue(view, *property);
    const AnimatableValue start = from.value_or(*detail::presentedValue(view, *property));
    const AnimatableValue end = to.value_or(model);
    // Each value must hold the same kind of value as the model, so a plain number given for
    // "bounds" stops here.
    if (start.index() != model.index() || end.index() != model.index()) {
        foundation::fatalError("A layer animation's values are of another kind than its key path.");
    }
    PropertyTrack track;
    track.view = view.weak_from_this();
    track.key = *property;
    track.like = model;
    track.absolute = true;
    // `to` is filled first because the start is adjusted against it by `nearestAngleTo`.
    track.to = ValueComponents::of(end);
    track.from = track.to.nearestAngleTo(ValueComponents::of(start));
    track.sequence = PropertyTrack::nextSequence();

    auto animator = PropertyAnimator::create(duration, timingCurve);
    detail::AnimatorAccess::adoptTracks(*animator, {track});
    if (completion) {
        animator->addCompletion([completion = completion](AnimatingPosition position) {
            // Only an end at the final position reports true; a cancel by a later `add` or by
            // `remove` reports false.
            completion(position == AnimatingPosition::end);
        });
    }
    // Written after `remove` cancelled the earlier animator, so the entry now points at the new
    // one.
    registry()[{&view, std::string(key)}] = animator;
    animator->startAnimation();
}

void BasicAnimation::remove(View& view, std::string_view key) {
    if (auto animator = running(view, key)) {
        detail::AnimatorAccess::cancel(*animator);
    }
    // Sweeps entries whose animators are gone, so the registry does not keep every key ever used.
    std::erase_if(registry(), [](const auto& entry) { return entry.second.expired(); });
}

bool BasicAnimation::has(const View& view, std::string_view key) { return running(view, key) != nullptr; }

} // namespace ui
