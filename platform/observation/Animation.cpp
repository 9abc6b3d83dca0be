#include "observation/Animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace observation {
namespace {

// y of a cubic Bézier from (0,0) to (1,1) with control points (x1,y1) and (x2,y2), at the point whose
// x is `x`; x(t) is monotonic for these curves, so bisection always converges.
double cubicBezier(double x1, double y1, double x2, double y2, double x) {
    if (x <= 0 || x >= 1) {
        return x <= 0 ? 0 : 1;
    }
    const auto coordinate = [](double a, double b, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    double low = 0;
    double high = 1;
    double t = x;
    for (int step = 0; step < 60; ++step) {
        t = (low + high) / 2;
        if (coordinate(x1, x2, t) < x) {
            low = t;
        } else {
            high = t;
        }
    }
    return coordinate(y1, y2, t);
}

// A unit step response of a spring released from 0 towards 1, with natural period `response`.
double springProgress(double response, double damping, double time) {
    const double omega = 2 * std::numbers::pi / std::max(response, 1e-6);
    if (damping >= 1) {
        return 1 - (1 + omega * time) * std::exp(-omega * time);
    }
    const double decay = damping * omega;
    const double omegaDamped = omega * std::sqrt(1 - damping * damping);
    return 1 - std::exp(-decay * time) *
                   (std::cos(omegaDamped * time) + decay / omegaDamped * std::sin(omegaDamped * time));
}

} // namespace

double Animation::progress(double elapsedSeconds) const {
    if (curve_ == Curve::spring) {
        if (elapsedSeconds >= settlingDuration()) {
            return 1;
        }
        return springProgress(duration_, dampingFraction_, std::max(0.0, elapsedSeconds));
    }
    if (!(duration_ > 0)) {
        return 1;
    }
    const double x = std::clamp(elapsedSeconds / duration_, 0.0, 1.0);
    switch (curve_) {
    case Curve::easeInOut:
        return cubicBezier(0.42, 0, 0.58, 1, x);
    case Curve::easeIn:
        return cubicBezier(0.42, 0, 1, 1, x);
    case Curve::easeOut:
        return cubicBezier(0, 0, 0.58, 1, x);
    case Curve::linear:
    case Curve::spring:
        break;
    }
    return x;
}

double Animation::settlingDuration() const {
    if (curve_ != Curve::spring) {
        return std::max(0.0, duration_);
    }
    // The envelope e^(-ζωt) falls under 0.1 % after ln(1000)/(ζω).
    const double omega = 2 * std::numbers::pi / std::max(duration_, 1e-6);
    const double damping = std::clamp(dampingFraction_, 0.01, 1.0);
    return std::log(1000.0) / (damping * omega);
}

} // namespace observation
