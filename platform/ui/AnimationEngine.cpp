#include "ui/AnimationEngine.h"

#include <algorithm>

#include "dispatch/RunLoop.h"
#include "ui/PresentationComposer.h"
#include "ui/View.h"

namespace ui {

AnimationEngine& AnimationEngine::shared() {
    static AnimationEngine engine;
    return engine;
}

void AnimationEngine::forgetIfClockChanged() {
    const foundation::Clock* clock = &foundation::Clock::current();
    if (clock == clock_) {
        return;
    }
    clock_ = clock;
    // The run loop dropped our timers and frames with the old clock; what they would have ended is gone.
    drivers_.clear();
    presented_.clear();
    animated_.clear();
    blocking_.clear();
    frameTimer_ = 0;
    ++frameGeneration_;
}

void AnimationEngine::add(std::shared_ptr<AnimationDriver> driver) {
    forgetIfClockChanged();
    if (!contains(*driver)) {
        drivers_.push_back(std::move(driver));
    }
    refresh();
}

void AnimationEngine::remove(const AnimationDriver& driver) {
    forgetIfClockChanged();
    std::erase_if(drivers_, [&](const auto& running) { return running.get() == &driver; });
    refresh();
}

bool AnimationEngine::contains(const AnimationDriver& driver) const {
    return std::any_of(drivers_.begin(), drivers_.end(), [&](const auto& running) { return running.get() == &driver; });
}

void AnimationEngine::refresh() {
    forgetIfClockChanged();
    if (advancing_) {
        return;
    }
    compose(foundation::Clock::current().now());
    updateFrames();
}

void AnimationEngine::update(double time) {
    forgetIfClockChanged();
    if (advancing_) {
        updateAgain_ = true;
        return;
    }
    advancing_ = true;
    const double now = std::max(time, foundation::Clock::current().now());
    const auto ended = advanceAll(now);
    compose(now);
    advancing_ = false;
    // Completions may start animations or drop the last reference to their own animator.
    for (const auto& driver : ended) {
        driver->didEnd();
    }
    if (std::exchange(updateAgain_, false)) {
        update(now);
        return;
    }
    updateFrames();
}

std::vector<std::shared_ptr<AnimationDriver>> AnimationEngine::advanceAll(double now) {
    std::vector<std::shared_ptr<AnimationDriver>> ended;
    for (const auto& driver : std::vector(drivers_)) {
        if (driver->advance(now)) {
            ended.push_back(driver);
        }
    }
    std::erase_if(drivers_, [&](const auto& driver) {
        return std::find(ended.begin(), ended.end(), driver) != ended.end();
    });
    return ended;
}

void AnimationEngine::compose(double now) {
    PresentationComposer composer;
    for (const auto& driver : drivers_) {
        driver->contribute(now, composer);
    }
    presented_ = composer.apply(presented_);
    animated_ = composer.animatedViews();
    blocking_.clear();
    for (const View* view : composer.viewsBlockingTouches()) {
        blocking_.emplace(view, animated_.at(view));
    }
}

void AnimationEngine::updateFrames() {
    const bool needed = std::any_of(drivers_.begin(), drivers_.end(), [](const auto& d) { return d->isTimeDriven(); });
    if (needed && frameTimer_ == 0) {
        // The grid starts now, so an animation that wakes the engine is sampled at whole frames of its time.
        frameOrigin_ = foundation::Clock::current().now();
        scheduleFrame(1);
    } else if (!needed && frameTimer_ != 0) {
        dispatch::RunLoop::main().cancel(std::exchange(frameTimer_, 0));
        ++frameGeneration_;
    }
}

// Frame times are computed from the origin, never accumulated, so they do not drift.
void AnimationEngine::scheduleFrame(std::int64_t frame) {
    const double time = frameOrigin_ + static_cast<double>(frame) / framesPerSecond;
    frameTimer_ = dispatch::RunLoop::main().schedule(
        time - earliness, [frame, generation = frameGeneration_] { AnimationEngine::shared().frame(frame, generation); });
}

void AnimationEngine::frame(std::int64_t frame, std::uint64_t generation) {
    if (generation != frameGeneration_) {
        return;
    }
    const double now = foundation::Clock::current().now();
    // A frame that passed while the loop was busy is skipped, not delivered late in a burst.
    std::int64_t next = frame + 1;
    while (frameOrigin_ + static_cast<double>(next) / framesPerSecond - earliness <= now) {
        ++next;
    }
    scheduleFrame(next);
    update(frameOrigin_ + static_cast<double>(next - 1) / framesPerSecond);
}

void AnimationEngine::scheduleUpdate(double deadline) {
    forgetIfClockChanged();
    dispatch::RunLoop::main().schedule(deadline - earliness, [deadline] { AnimationEngine::shared().update(deadline); });
}

bool AnimationEngine::isAnimating(const View& view) const { return animated_.contains(&view); }

bool AnimationEngine::ignoresTouches(const View& view) const {
    if (clock_ != &foundation::Clock::current()) {
        return false; // a new clock: everything that blocked is forgotten
    }
    const auto found = blocking_.find(&view);
    return found != blocking_.end() && found->second.lock().get() == &view;
}

} // namespace ui
