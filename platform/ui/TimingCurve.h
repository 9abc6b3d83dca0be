#pragma once

namespace ui {

/// How an animation's progress follows its time: one of four standard cubic curves, or a spring
/// that comes to rest exactly at the end of its duration.
///
/// `progress(fraction, duration)` maps the fraction of the duration that has passed (0...1) to the
/// fraction of the change that is shown: 0 at the start, exactly 1 at the end. Curves stay within
/// [0, 1]; a spring with a damping ratio under 1 overshoots on its way. A plain value.
///
///     TimingCurve::easeInOut().progress(0.5, 0.35);   // 0.5
///     TimingCurve::spring(0.4).progress(0.5, 0.5);     // past 1: the overshoot
class TimingCurve {
public:
    enum class Kind { easeInOut, easeIn, easeOut, linear, spring };

    /// Cubic Bézier (0.42, 0, 0.58, 1): the default of view animations.
    static TimingCurve easeInOut() { return TimingCurve(Kind::easeInOut); }
    /// Cubic Bézier (0.42, 0, 1, 1).
    static TimingCurve easeIn() { return TimingCurve(Kind::easeIn); }
    /// Cubic Bézier (0, 0, 0.58, 1).
    static TimingCurve easeOut() { return TimingCurve(Kind::easeOut); }
    static TimingCurve linear() { return TimingCurve(Kind::linear); }
    /// A damped spring (see `SpringTiming`); the ratio is clamped to [0.01, 1]. `initialVelocity` is in
    /// whole changes per second (1: the view starts moving at the speed that would cover the change in a
    /// second).
    static TimingCurve spring(double dampingRatio, double initialVelocity = 0.0);

    Kind kind() const { return kind_; }
    double dampingRatio() const { return dampingRatio_; }
    double initialVelocity() const { return initialVelocity_; }

    /// The shown fraction of the change after `fraction` of `duration` seconds; `fraction` is clamped to
    /// [0, 1], and a spring needs the duration to scale its initial velocity.
    double progress(double fraction, double duration) const;

    bool operator==(const TimingCurve&) const = default;

private:
    explicit TimingCurve(Kind kind, double dampingRatio = 1.0, double initialVelocity = 0.0)
        : kind_(kind), dampingRatio_(dampingRatio), initialVelocity_(initialVelocity) {}

    Kind kind_ = Kind::easeInOut;
    double dampingRatio_ = 1.0;
    double initialVelocity_ = 0.0;
};

} // namespace ui
