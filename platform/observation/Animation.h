#pragma once

namespace observation {

/// How a change should be animated: a timing curve and a duration. A plain value.
///
/// The curves: the ease curves are cubic Béziers (easeInOut 0.42,0,0.58,1; easeIn
/// 0.42,0,1,1; easeOut 0,0,0.58,1), linear is the identity, and spring is a damped spring whose
/// `duration()` is its response (the period of the undamped oscillation).
class Animation {
public:
    enum class Curve { easeInOut, easeIn, easeOut, linear, spring };

    /// The default animation: easeInOut over 0.35 s.
    static Animation defaultAnimation() { return easeInOut(0.35); }
    static Animation easeInOut(double duration = 0.35) { return Animation(Curve::easeInOut, duration); }
    static Animation easeIn(double duration = 0.35) { return Animation(Curve::easeIn, duration); }
    static Animation easeOut(double duration = 0.35) { return Animation(Curve::easeOut, duration); }
    static Animation linear(double duration = 0.35) { return Animation(Curve::linear, duration); }
    /// A spring with the given response in seconds and damping fraction (1 settles without overshoot).
    static Animation spring(double response = 0.55, double dampingFraction = 0.825) {
        return Animation(Curve::spring, response, dampingFraction);
    }

    Curve curve() const { return curve_; }
    /// Seconds (the response for a spring).
    double duration() const { return duration_; }
    /// The spring's damping fraction; 1 for the other curves.
    double dampingFraction() const { return dampingFraction_; }

    /// How far the animated value has gone after `elapsedSeconds`: 0 at the start, 1 at the end (a spring
    /// may overshoot 1 on its way). Clamped to [0, 1] in time; a zero duration is at 1 at once.
    double progress(double elapsedSeconds) const;
    /// When the animation is over: the duration, or for a spring the time it settles within 0.1 %.
    double settlingDuration() const;

    bool operator==(const Animation&) const = default;

private:
    Animation(Curve curve, double duration, double dampingFraction = 1.0)
        : curve_(curve), duration_(duration), dampingFraction_(dampingFraction) {}

    Curve curve_ = Curve::easeInOut;
    double duration_ = 0.35;
    double dampingFraction_ = 1.0;
};

} // namespace observation
