#pragma once

#include <deque>

#include "graphics/Point.h"
#include "graphics/Vector.h"

namespace ui {

/// Estimates the speed of a moving touch from its recent positions.
///
/// Keeps the samples of the last `window` seconds before the newest one and fits a straight line
/// through them (least squares, per axis), so one jittery sample does not swing the result. A finger
/// that rested longer than the window before the newest sample has speed zero. Points are in whatever
/// space the caller adds them in; speeds are in points per second of the same space.
///
///     VelocityTracker tracker;
///     tracker.addSample(0.00, {0, 0});
///     tracker.addSample(0.02, {10, 0});
///     tracker.velocity();   // {500, 0}
class VelocityTracker {
public:
    /// How far back, in seconds before the newest sample, samples still count.
    static constexpr double window = 0.1;

    /// Adds a position at `timestamp` (seconds). A sample older than the newest one is ignored;
    /// one at the same time replaces it.
    void addSample(double timestamp, gfx::Point location);
    /// The estimated velocity; zero with fewer than two samples in the window.
    gfx::Vector velocity() const;
    /// Forgets every sample.
    void reset() { samples_.clear(); }
    /// True before the first sample.
    bool isEmpty() const { return samples_.empty(); }

private:
    struct Sample {
        double timestamp = 0.0;
        gfx::Point location;
    };

    void dropSamplesBefore(double timestamp);

    std::deque<Sample> samples_;
};

} // namespace ui
