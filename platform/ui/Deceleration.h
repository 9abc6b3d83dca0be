#pragma once

namespace ui {

/// One axis of a scroll view coming to rest: an exponential approach from `start` to `rest` at `rate`
/// per millisecond. The position after t ms is
/// `rest + (start - rest) * rate^t`, so the speed falls by the same factor every millisecond and the
/// motion is a function of elapsed time alone: on the virtual clock every frame lands on exact values.
/// A plain value; no clock of its own.
class Deceleration {
public:
    /// The normal rate (free scrolling) and its fast one (paging, bouncing back, animated
    /// offset changes).
    static constexpr double normalRate = 0.998;
    static constexpr double fastRate = 0.99;
    /// How close to `rest`, in points, counts as arrived.
    static constexpr double arrivalDistance = 0.25;

    /// Where a motion from `start` at `velocity` (points per second) comes to rest at `rate`: the
    /// integral of the decaying speed, start - velocity / (1000 ln rate).
    static double restingPlace(double start, double velocity, double rate = normalRate);

    /// A motion from `start` to `rest`; a rate outside (0, 1) is taken as `normalRate`.
    Deceleration(double start, double rest, double rate = normalRate);

    double start() const { return start_; }
    double rest() const { return rest_; }
    /// The position `elapsedSeconds` after the start: exactly `rest` once finished.
    double position(double elapsedSeconds) const;
    /// The speed at that moment, in points per second (0 once finished).
    double velocity(double elapsedSeconds) const;
    /// Seconds until the position is within `arrivalDistance` of the rest (0 when it starts there).
    double duration() const { return duration_; }
    bool isFinished(double elapsedSeconds) const { return elapsedSeconds >= duration_; }
    /// The same motion moved by `distance` (start and rest both).
    Deceleration shifted(double distance) const {
        Deceleration moved = *this;
        moved.start_ += distance;
        moved.rest_ += distance;
        return moved;
    }

private:
    double start_ = 0.0;
    double rest_ = 0.0;
    double rate_ = normalRate;
    double duration_ = 0.0;
};

/// How far content follows a finger that pulls it `overshoot` points past an edge of a view
/// `dimension` points long: the rubber band, (1 - 1 / (0.55 x / d + 1)) d, keeping the sign.
double rubberBandDistance(double overshoot, double dimension);

} // namespace ui
