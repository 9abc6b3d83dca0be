/*
 * Implements `PropertyAnimator`. Blocks recorded by `AnimationCapture` become `PropertyTrack`s
 * holding each property's start and end components. The state moves from inactive to active to,
 * optionally, stopped. Timing comes from `origin_` while running, and from `fraction_` and
 * `pausedProgress_` while paused. The `AnimationEngine` drives it through `advance`, `contribute`
 * and `didEnd`; `contribute` feeds each track's progress into a `PresentationComposer`.
 * `AnimatorAccess` lets engine code build tracks, hand tracks to an animator and cancel one.
 */
#include "ui/PropertyAnimator.h"

#include <algorithm>

#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/Console.h"
#include "ui/AnimationCapture.h"
#include "ui/AnimationEngine.h"
#include "ui/AnimatorAccess.h"
#include "ui/PresentationComposer.h"
#include "ui/View.h"
#include "ui/ViewProperties.h"

namespace ui {
namespace {

double now() { return foundation::Clock::current().now(); }

} // namespace

std::shared_ptr<PropertyAnimator> PropertyAnimator::create(double duration, TimingCurve curve, Animations animations) {
    auto animator = std::make_shared<PropertyAnimator>(CreateKey{}, duration, curve);
    if (animations) {
        animator->addAnimations(std::move(animations));
    }
    return animator;
}

std::shared_ptr<PropertyAnimator> PropertyAnimator::create(double duration, double dampingRatio, Animations animations) {
    return create(duration, TimingCurve::spring(dampingRatio), std::move(animations));
}

// A negative duration becomes 0; NaN also becomes 0, because `std::max` returns its first argument
// when the comparison is false.
PropertyAnimator::PropertyAnimator(CreateKey, double duration, TimingCurve curve)
    : duration_(std::max(0.0, duration)), curve_(curve) {}

PropertyAnimator::~PropertyAnimator() = default;

void PropertyAnimator::addAnimations(Animations animations) {
    if (!animations) {
        return;
    }
    if (state_ != AnimatingState::active) {
        // Inactive or stopped animators queue the block; `activate` runs it later, and only from
        // the inactive state.
        pending_.push_back(std::move(animations));
        return;
    }
    // Starts the new tracks at the current time fraction, so their changes fill the remaining
    // time. Added at 0.4, a track's progress is (fraction - 0.4) / 0.6. The refresh makes the
    // engine pick the new tracks up.
    runBlock(animations, fractionComplete());
    AnimationEngine::shared().refresh();
}

void PropertyAnimator::addCompletion(Completion completion) {
    if (completion) {
        completions_.push_back(std::move(completion));
    }
}

void PropertyAnimator::runBlock(const Animations& animations, double startFraction) {
    AnimationCapture capture;
    capture.run(animations);
    for (const CapturedChange& change : capture.changes()) {
        tracks_.push_back(detail::AnimatorAccess::trackFor(change, startFraction));
    }
}

void PropertyAnimator::activate() {
    // Only an inactive animator runs its queued blocks; an active or stopped one keeps its tracks
    // and timing.
    if (state_ != AnimatingState::inactive) {
        return;
    }
    state_ = AnimatingState::active;
    fraction_ = 0.0;
    pausedProgress_ = 0.0;
    // A block may add blocks; those run in turn.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        // The block is copied before it runs.
        const Animations block = pending_[i];
        runBlock(block, 0.0);
    }
    pending_.clear();
}

void PropertyAnimator::startAnimation() { startAnimation(0.0); }

void PropertyAnimator::startAnimation(double delay) {
    if (state_ == AnimatingState::stopped) {
        foundation::fatalError("A stopped property animator cannot be started again; finish it first.");
    }
    if (running_) {
        return;
    }
    activate();
    running_ = true;
    // Places `origin_` so that the time fraction resumes from `fraction_`. A fresh start with a 1
    // s delay at t = 10 and a duration of 2 gives origin 11 and end time 13. Resuming from 0.25
    // with no delay gives origin 9.5.
    origin_ = now() + std::max(0.0, delay) - fraction_ * duration_;
    auto& engine = AnimationEngine::shared();
    engine.add(shared_from_this());
    // Asks the engine to wake at the exact end time, when `advance` reports the end.
    engine.scheduleUpdate(endTime());
}

void PropertyAnimator::pauseAnimation() {
    if (state_ == AnimatingState::stopped) {
        return;
    }
    activate();
    if (running_) {
        const double t = now();
        // Freezes both the time fraction and the curve's progress at that instant, which
        // `progress` later maps onto each track while paused.
        fraction_ = timeFraction(t);
        pausedProgress_ = curve_.progress(fraction_, duration_);
        running_ = false;
    }
    // Registered even when already paused, so the held state keeps being drawn.
    AnimationEngine::shared().add(shared_from_this());
}

void PropertyAnimator::setFractionComplete(double fraction) {
    if (running_ || state_ == AnimatingState::stopped) {
        return;
    }
    activate();
    fraction_ = std::clamp(fraction, 0.0, 1.0);
    // Scrubbing is linear: the shown progress equals the fraction, with no curve applied.
    pausedProgress_ = fraction_;
    AnimationEngine::shared().add(shared_from_this());
}

void PropertyAnimator::setUserInteractionEnabled(bool enabled) {
    if (enabled == userInteractionEnabled_) {
        return;
    }
    userInteractionEnabled_ = enabled;
    if (state_ == AnimatingState::active) {
        AnimationEngine::shared().refresh();
    }
}

double PropertyAnimator::timeFraction(double t) const {
    if (!running_) {
        return fraction_;
    }
    // A zero duration steps from 0 to 1 at the origin.
    if (!(duration_ > 0.0)) {
        return t >= origin_ ? 1.0 : 0.0;
    }
    return std::clamp((t - origin_) / duration_, 0.0, 1.0);
}

double PropertyAnimator::fractionComplete() const { return timeFraction(now()); }

// A track added part-way starts at its own fraction and ends with the animator.
double PropertyAnimator::progress(double t, const PropertyTrack& track) const {
    const double start = track.startFraction;
    if (!running_) {
        // While paused, `pausedProgress_` (curved after a pause, linear after a scrub) is remapped
        // onto the track's own window. With start 0.4 and paused progress 0.7 this gives 0.5. A
        // track starting at 1 is always complete.
        return start >= 1.0 ? 1.0 : std::clamp((pausedProgress_ - start) / (1.0 - start), 0.0, 1.0);
    }
    const double fraction = timeFraction(t);
    const double local = start >= 1.0 ? 1.0 : std::clamp((fraction - start) / (1.0 - start), 0.0, 1.0);
    // While running, the curve is applied to the local fraction over the track's remaining time:
    // with a duration of 1 and start 0.5, the curve is timed over 0.5 s.
    return curve_.progress(local, duration_ * (1.0 - start));
}

bool PropertyAnimator::advance(double t) {
    if (!running_ || t < endTime()) {
        return false;
    }
    // Parks at the end and returns false, so the animator stays active, paused, with its tracks
    // still drawn.
    if (pausesOnCompletion_) {
        running_ = false;
        fraction_ = 1.0;
        pausedProgress_ = 1.0;
        return false;
    }
    return true;
}

void PropertyAnimator::contribute(double t, PresentationComposer& composer) const {
    // Only a running animator with interaction off keeps touches off its views; a paused one never
    // does.
    const bool blocks = running_ && !userInteractionEnabled_;
    for (const PropertyTrack& track : tracks_) {
        composer.add(track, progress(t, track), blocks);
    }
}

void PropertyAnimator::didEnd() {
    // The model values were already set when the blocks ran, so ending only drops the tracks and
    // reports the end.
    running_ = false;
    state_ = AnimatingState::inactive;
    tracks_.clear();
    fraction_ = 0.0;
    runCompletions(AnimatingPosition::end);
}

void PropertyAnimator::runCompletions(AnimatingPosition position) {
    // Taken out first: a completion may add completions for a next run, or release this animator.
    const auto keepAlive = shared_from_this();
    auto completions = std::exchange(completions_, {});
    for (const Completion& completion : completions) {
        completion(position);
    }
}

void PropertyAnimator::stopAnimation(StopBehavior behavior) {
    if (state_ != AnimatingState::active) {
        return;
    }
    const auto keepAlive = shared_from_this();
    auto& engine = AnimationEngine::shared();
    // The refresh brings the presented values up to date before they are read back.
    engine.refresh();
    setModelValues(AnimatingPosition::current);
    running_ = false;
    engine.remove(*this);
    if (behavior == StopBehavior::withoutFinishing) {
        state_ = AnimatingState::inactive;
        tracks_.clear();
        // Completions are dropped without being called.
        completions_.clear();
        return;
    }
    state_ = AnimatingState::stopped;
}

void PropertyAnimator::finishAnimation(AnimatingPosition position) {
    // Only a stopped animator can be finished; for any other state the call does nothing.
    if (state_ != AnimatingState::stopped) {
        return;
    }
    setModelValues(position);
    tracks_.clear();
    state_ = AnimatingState::inactive;
    runCompletions(position);
}

// Built-in properties only: the engine cannot set a subclass's own values.
void PropertyAnimator::setModelValues(AnimatingPosition position) {
    AnimationCapture ignored;
    for (const PropertyTrack& track : tracks_) {
        const std::shared_ptr<View> view = track.view.lock();
        if (!view) {
            continue;
        }
        std::optional<AnimatableValue> value;
        if (position == AnimatingPosition::current) {
            // `current` reads the drawn value; `end` and `start` rebuild a value from the track's
            // components, shaped like `track.like`. Views that have gone and properties with no
            // value are skipped.
            value = detail::presentedValue(*view, track.key);
        } else {
            value = (position == AnimatingPosition::end ? track.to : track.from).toValue(track.like);
        }
        if (value) {
            detail::setModelValue(*view, track.key, *value);
        }
    }
}

namespace detail {

PropertyTrack AnimatorAccess::trackFor(const CapturedChange& change, double startFraction) {
    PropertyTrack track;
    track.view = change.view;
    track.key = change.key;
    track.like = change.after;
    track.to = ValueComponents::of(change.after);
    // `from` is the before value passed through `to.nearestAngleTo`; `like` keeps the after value
    // as the shape to rebuild from.
    track.from = track.to.nearestAngleTo(ValueComponents::of(change.before));
    track.startFraction = std::clamp(startFraction, 0.0, 1.0);
    // Every track gets a fresh sequence number.
    track.sequence = PropertyTrack::nextSequence();
    return track;
}

void AnimatorAccess::adoptTracks(PropertyAnimator& animator, std::vector<PropertyTrack> tracks) {
    // Activating first runs any queued blocks of an inactive animator. The adopted tracks keep
    // their own start fractions.
    animator.activate();
    for (PropertyTrack& track : tracks) {
        animator.tracks_.push_back(std::move(track));
    }
}

void AnimatorAccess::cancel(PropertyAnimator& animator) {
    // Cancels an active or a stopped animator alike.
    if (animator.state_ == AnimatingState::inactive) {
        return;
    }
    const auto keepAlive = animator.shared_from_this();
    animator.running_ = false;
    animator.state_ = AnimatingState::inactive;
    animator.tracks_.clear();
    AnimationEngine::shared().remove(animator);
    // The completions run later on the main run loop with `current`, and the captured pointer
    // keeps the animator alive until then. Because `completions_` is not cleared here, completions
    // added before that run are called too.
    dispatch::RunLoop::main().perform([keepAlive] { keepAlive->runCompletions(AnimatingPosition::current); });
}

} // namespace detail

} // namespace ui
