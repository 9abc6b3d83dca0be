/*
 * Evaluates the closed-form step response of a damped spring and adds a linear correction so that
 * it reaches 1 exactly at the duration.
 */
#include "ui/SpringTiming.h"

#include <algorithm>
#include <cmath>

namespace ui {

SpringTiming::SpringTiming(double dampingRatio, double initialVelocity, double duration)
    : damping_(std::clamp(dampingRatio, 0.01, 1.0)), velocity_(initialVelocity), duration_(duration) {
    if (duration_ > 0.0) {
        // With zeta 0.5 and a duration of 1 second, omega = ln(1000) / 0.5, about 13.8 rad/s.
        omega_ = std::log(1000.0) / (damping_ * duration_);
        // residual_ is the gap still left at the duration; progress adds it in proportion to the
        // fraction.
        residual_ = 1.0 - rawResponse(duration_);
    }
}

// The displacement x(t) from the target starts at -1 with speed `velocity_`; the response is 1 + x.
double SpringTiming::rawResponse(double time) const {
    const double decay = damping_ * omega_;
    // Critical damping uses the repeated-root form; the clamp keeps zeta from exceeding 1.
    if (damping_ >= 1.0) {
        return 1.0 + (-1.0 + (velocity_ - omega_) * time) * std::exp(-omega_ * time);
    }
    const double omegaDamped = omega_ * std::sqrt(1.0 - damping_ * damping_);
    const double sineFactor = (velocity_ - decay) / omegaDamped;
    return 1.0 + std::exp(-decay * time) * (-std::cos(omegaDamped * time) + sineFactor * std::sin(omegaDamped * time));
}

double SpringTiming::progress(double fraction) const {
    // A zero, negative or NaN duration jumps straight to 1.
    if (!(duration_ > 0.0) || fraction >= 1.0) {
        return 1.0;
    }
    const double clamped = std::max(0.0, fraction);
    return rawResponse(clamped * duration_) + residual_ * clamped;
}

} // namespace ui
