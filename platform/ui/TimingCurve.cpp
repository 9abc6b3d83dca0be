#include "ui/TimingCurve.h"

#include <algorithm>

#include "observation/Animation.h"
#include "ui/SpringTiming.h"

namespace ui {

TimingCurve TimingCurve::spring(double dampingRatio, double initialVelocity) {
    return TimingCurve(Kind::spring, std::clamp(dampingRatio, 0.01, 1.0), initialVelocity);
}

// The cubic curves are the observation layer's, so a view animation and a `withAnimation` of the same
// curve move alike.
double TimingCurve::progress(double fraction, double duration) const {
    const double x = std::clamp(fraction, 0.0, 1.0);
    switch (kind_) {
    case Kind::easeInOut:
        return observation::Animation::easeInOut(1.0).progress(x);
    case Kind::easeIn:
        return observation::Animation::easeIn(1.0).progress(x);
    case Kind::easeOut:
        return observation::Animation::easeOut(1.0).progress(x);
    case Kind::linear:
        return x;
    case Kind::spring:
        // The velocity is per second; the spring works in whole changes over its own time.
        return SpringTiming(dampingRatio_, initialVelocity_, duration).progress(x);
    }
    return x;
}

} // namespace ui
