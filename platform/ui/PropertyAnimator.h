#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/AnimationDriver.h"
#include "ui/PropertyTrack.h"
#include "ui/TimingCurve.h"

namespace ui {

namespace detail {
class AnimatorAccess;
}

/// Where an animator's properties were left when it ended.
enum class AnimatingPosition { end, start, current };

/// What `stopAnimation` leaves behind.
enum class StopBehavior {
    /// The animator becomes inactive at once; no completion runs.
    withoutFinishing,
    /// The animator is stopped until `finishAnimation` says where its properties go.
    awaitFinish,
};

/// An animator's life: inactive (nothing applied), active (its blocks ran; running or paused) and
/// stopped (halted by `stopAnimation(StopBehavior::awaitFinish)`, waiting for `finishAnimation`).
enum class AnimatingState { inactive, active, stopped };

/// Animates the changes its blocks make over a duration with a timing curve or a spring, and can be
/// started, paused, scrubbed and stopped.
///
/// The blocks run when the animator becomes active (`startAnimation`, `pauseAnimation` or setting
/// `fractionComplete`): model values change then, at once; what is drawn moves from the old values to
/// the new. Changes made by an animation started inside a block belong to that animation and keep its
/// timing. An active animator is held by the animation engine until it ends, so it needs no owner while
/// it runs; views are held weakly (a view that goes away is simply no longer drawn). Completions run once,
/// at the exact end time, with the position where it ended. Main thread only.
///
///     auto animator = ui::PropertyAnimator::create(0.25, ui::TimingCurve::easeOut(), [view] { view->setAlpha(0); });
///     animator->addCompletion([](ui::AnimatingPosition) { /* at +0.25 s */ });
///     animator->startAnimation();
class PropertyAnimator : public AnimationDriver, public std::enable_shared_from_this<PropertyAnimator> {
public:
    using Animations = std::function<void()>;
    using Completion = std::function<void(AnimatingPosition)>;

    /// An inactive animator of `duration` seconds following `curve`.
    static std::shared_ptr<PropertyAnimator> create(double duration, TimingCurve curve, Animations animations = {});
    /// An inactive animator with a spring of `dampingRatio` that comes to rest exactly at `duration`.
    static std::shared_ptr<PropertyAnimator> create(double duration, double dampingRatio, Animations animations = {});
    ~PropertyAnimator() override;

    /// Adds a block. On an inactive animator it runs when the animator becomes active; on an active one it
    /// runs now and its changes animate over the remaining time.
    void addAnimations(Animations animations);
    /// Adds a completion, called once with the end position when the animation ends.
    void addCompletion(Completion completion);

    /// Runs the blocks (if inactive) and starts or resumes the animation. Starting a stopped animator is a
    /// programming error.
    void startAnimation();
    /// As `startAnimation`, with the motion held at its start for `delay` seconds; the blocks still run now.
    void startAnimation(double delay);
    /// Runs the blocks (if inactive) and holds the animation where it is.
    void pauseAnimation();
    /// Halts where the views are now, which become their model values; `behavior` says whether the
    /// animator ends at once or waits for `finishAnimation`.
    void stopAnimation(StopBehavior behavior);
    /// Ends a stopped animator: puts its properties at `position` and runs the completions with it.
    void finishAnimation(AnimatingPosition position);

    /// How far through its time the animation is, 0...1.
    double fractionComplete() const;
    /// Scrubs a paused or inactive animator (activating it paused) to `fraction` of its changes, linearly;
    /// ignored while it runs or is stopped.
    void setFractionComplete(double fraction);
    /// When on, reaching the end pauses the animator at 1 instead of completing it.
    bool pausesOnCompletion() const { return pausesOnCompletion_; }
    void setPausesOnCompletion(bool pauses) { pausesOnCompletion_ = pauses; }
    /// When off, the views it animates ignore touches while it runs (on by default).
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled);

    bool isRunning() const { return running_; }
    AnimatingState state() const { return state_; }
    double duration() const { return duration_; }
    const TimingCurve& timingCurve() const { return curve_; }

    // AnimationDriver
    bool advance(double now) override;
    void contribute(double now, PresentationComposer& composer) const override;
    void didEnd() override;
    bool isTimeDriven() const override { return running_; }

private:
    friend class detail::AnimatorAccess;
    struct CreateKey {};

public:
    PropertyAnimator(CreateKey, double duration, TimingCurve curve);

private:
    void activate();
    void runBlock(const Animations& animations, double startFraction);
    double timeFraction(double now) const;
    double progress(double now, const PropertyTrack& track) const;
    double endTime() const { return origin_ + duration_; }
    void setModelValues(AnimatingPosition position);
    void runCompletions(AnimatingPosition position);

    double duration_ = 0.0;
    TimingCurve curve_;
    std::vector<Animations> pending_;
    std::vector<Completion> completions_;
    std::vector<PropertyTrack> tracks_;
    AnimatingState state_ = AnimatingState::inactive;
    bool running_ = false;
    bool pausesOnCompletion_ = false;
    bool userInteractionEnabled_ = true;
    /// Running: when the time fraction was (or will be) 0. Paused: unused.
    double origin_ = 0.0;
    /// Paused: the time fraction and the fraction of the changes shown.
    double fraction_ = 0.0;
    double pausedProgress_ = 0.0;
};

} // namespace ui
