/*
 * Turns a block of keyframe changes into per-property tracks for one linear PropertyAnimator.
 * animateKeyframes installs a keyframe list behind a static pointer and runs the block, so each
 * addKeyframe captures its changes into that list; the changes are then grouped by view and
 * property, each group becomes a track ending at the view's model value, and the animator starts.
 */
#include "ui/KeyframeAnimation.h"

#include <algorithm>
#include <map>

#include "foundation/Console.h"
#include "ui/AnimationCapture.h"
#include "ui/AnimatorAccess.h"
#include "ui/PropertyAnimator.h"
#include "ui/View.h"
#include "ui/ViewProperties.h"

namespace ui {
namespace {

struct Keyframe {
    double start = 0.0;
    double duration = 1.0;
    std::vector<CapturedChange> changes;
};

// Points at the list of the innermost animateKeyframes whose block is running, or null outside
// one.
std::vector<Keyframe>*& keyframesBeingBuilt() {
    static std::vector<Keyframe>* keyframes = nullptr;
    return keyframes;
}

struct Step {
    double start;
    double end;
    const CapturedChange* change;
};

using Steps = std::map<std::pair<const View*, PropertyKey>, std::vector<Step>>;

Steps stepsByProperty(const std::vector<Keyframe>& keyframes) {
    Steps steps;
    for (const Keyframe& keyframe : keyframes) {
        for (const CapturedChange& change : keyframe.changes) {
            const double start = std::clamp(keyframe.start, 0.0, 1.0);
            // Times are clamped into 0 to 1 and an end never precedes its start: a keyframe at 0.8
            // lasting 0.5 spans 0.8 to 1.0.
            const double end = std::clamp(keyframe.start + keyframe.duration, start, 1.0);
            steps[{change.view.lock().get(), change.key}].push_back({start, end, &change});
        }
    }
    for (auto& [key, list] : steps) {
        // The stable sort keeps steps that end together in the order they were added, so the later
        // one's key follows at that time.
        std::stable_sort(list.begin(), list.end(), [](const Step& a, const Step& b) { return a.end < b.end; });
    }
    return steps;
}

// The keys: the value before at 0, then each step's value at its end (and, linear, the value held
// until its start). The last model value is where it settles, whatever the order the steps came in.
PropertyTrack trackFor(const std::vector<Step>& steps, bool cubic, const AnimatableValue& finalValue) {
    PropertyTrack track = detail::AnimatorAccess::trackFor(*steps.front().change, 0.0);
    track.cubic = cubic;
    track.to = ValueComponents::of(finalValue);
    ValueComponents previous = track.to.nearestAngleTo(ValueComponents::of(steps.front().change->before));
    track.keys.push_back({0.0, previous});
    for (const Step& step : steps) {
        // In linear mode a gap before a step gets a key holding the previous value: steps 0 to 0.5
        // and 0.6 to 1 give keys at 0, 0.5, 0.6 and 1.
        if (!cubic && step.start > track.keys.back().time) {
            track.keys.push_back({step.start, previous});
        }
        previous = previous.nearestAngleTo(ValueComponents::of(step.change->after));
        track.keys.push_back({step.end, previous});
    }
    // The track always settles on the model value, adding a key at 1 when the last step ends early
    // or differs from it.
    if (track.keys.back().time < 1.0 || !(track.keys.back().value == track.to)) {
        track.keys.push_back({1.0, track.to});
    }
    return track;
}

} // namespace

void addKeyframe(double relativeStartTime, double relativeDuration, std::function<void()> animations) {
    std::vector<Keyframe>* keyframes = keyframesBeingBuilt();
    if (keyframes == nullptr) {
        foundation::fatalError("addKeyframe is called only inside the block of animateKeyframes.");
    }
    AnimationCapture capture;
    capture.run(animations);
    keyframes->push_back({relativeStartTime, relativeDuration, capture.changes()});
}

void animateKeyframes(double duration, double delay, AnimationOptions options, std::function<void()> animations,
                      AnimationCompletion completion) {
    std::vector<Keyframe> keyframes;
    // Saving the outer list lets a nested call restore it afterwards.
    std::vector<Keyframe>* const outer = std::exchange(keyframesBeingBuilt(), &keyframes);
    {
        AnimationCapture capture;
        capture.run(animations);
        // Changes outside any keyframe land in this 0-to-1 keyframe, pushed after those the block
        // added.
        keyframes.push_back({0.0, 1.0, capture.changes()});
    }
    keyframesBeingBuilt() = outer;

    std::vector<PropertyTrack> tracks;
    const bool cubic = options.contains(AnimationOptions::calculationModeCubic);
    for (const auto& [key, steps] : stepsByProperty(keyframes)) {
        const std::shared_ptr<View> view = steps.front().change->view.lock();
        if (view) {
            const auto model = detail::modelValue(*view, key.second);
            tracks.push_back(trackFor(steps, cubic, model.value_or(steps.back().change->after)));
        }
    }
    // Linear timing maps keyframe times directly to elapsed fractions.
    auto animator = PropertyAnimator::create(duration, TimingCurve::linear());
    detail::AnimatorAccess::adoptTracks(*animator, std::move(tracks));
    animator->setUserInteractionEnabled(options.contains(AnimationOptions::allowUserInteraction));
    if (completion) {
        animator->addCompletion(
            [completion = std::move(completion)](AnimatingPosition position) { completion(position == AnimatingPosition::end); });
    }
    animator->startAnimation(delay);
}

} // namespace ui
