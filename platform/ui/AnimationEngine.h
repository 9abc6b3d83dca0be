#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "foundation/Clock.h"
#include "ui/AnimationDriver.h"
#include "ui/Forward.h"

namespace ui {

/// Runs every animation of the process on the main run loop and writes what they show into the views'
/// presentation overrides.
///
/// Drivers (animators, the motion effects) are held strongly from `add` until they end, so a running
/// animator needs no owner. While any driver moves with time, frames tick at 60 Hz on a grid that starts
/// when the engine wakes, and each frame recomputes the overrides at its nominal time; the end of each
/// animation also gets a timer of its own, so completions run at that instant and not at the next frame.
/// Frames and ends are scheduled `earliness` seconds before their nominal time and sampled at it, so the
/// rounding of a clock that was advanced in several steps never leaves a frame or an end that a test
/// lands on for later. A change of the process clock (a new test driver) means everything scheduled
/// before is gone: the engine then forgets its drivers without running their completions.
/// Main thread only.
class AnimationEngine {
public:
    /// The one engine.
    static AnimationEngine& shared();

    /// Starts running `driver` (again adding one that runs does nothing) and shows its start at once.
    /// Never advances drivers inside the call: endings are found on a later turn.
    void add(std::shared_ptr<AnimationDriver> driver);
    /// Stops running `driver` without its completions and shows the rest.
    void remove(const AnimationDriver& driver);
    /// Whether `driver` is running in the engine.
    bool contains(const AnimationDriver& driver) const;
    /// Recomputes the overrides from the current state of every driver, without advancing any.
    void refresh();
    /// Advances every driver to `time` (process-clock seconds; a frame's or an end's nominal time),
    /// recomputes the overrides, then runs the completions of those that ended.
    void update(double time);
    /// Runs `update(deadline)` when the clock reaches `deadline` (less `earliness`).
    void scheduleUpdate(double deadline);

    /// How much earlier than their nominal time frames and ends are scheduled: a few clock ulps at
    /// today's dates, far below a frame.
    static constexpr double earliness = 1e-6;
    static constexpr double framesPerSecond = 60.0;

    /// Whether an animation moves `view` now.
    bool isAnimating(const View& view) const;
    /// Whether a running animation without allow-user-interaction moves `view`: hit testing passes over
    /// it (and its subtree), leaving its `isUserInteractionEnabled` alone.
    bool ignoresTouches(const View& view) const;
    /// How many drivers are running.
    std::size_t driverCount() const { return drivers_.size(); }
    /// Whether the 60 Hz frames are on.
    bool isTicking() const { return frameTimer_ != 0; }

    AnimationEngine(const AnimationEngine&) = delete;
    AnimationEngine& operator=(const AnimationEngine&) = delete;

private:
    AnimationEngine() = default;

    void forgetIfClockChanged();
    std::vector<std::shared_ptr<AnimationDriver>> advanceAll(double now);
    void compose(double now);
    void updateFrames();
    void scheduleFrame(std::int64_t frame);
    void frame(std::int64_t frame, std::uint64_t generation);

    const foundation::Clock* clock_ = nullptr;
    std::vector<std::shared_ptr<AnimationDriver>> drivers_;
    std::map<const View*, std::weak_ptr<View>> presented_;
    std::map<const View*, std::weak_ptr<View>> animated_;
    /// Held weakly, so that a new view at a dead one's address is not taken for it.
    std::map<const View*, std::weak_ptr<View>> blocking_;
    double frameOrigin_ = 0.0;
    std::uint64_t frameTimer_ = 0;
    std::uint64_t frameGeneration_ = 0;
    bool advancing_ = false;
    bool updateAgain_ = false;
};

} // namespace ui
