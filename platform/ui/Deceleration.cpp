/*
 * Computes exponential scroll deceleration and the rubber-band pull, both as closed-form functions
 * of their inputs.
 */
#include "ui/Deceleration.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Keeping rate inside (0, 1) keeps its logarithm negative and non-zero for every division below.
double validRate(double rate) { return std::isfinite(rate) && rate > 0.0 && rate < 1.0 ? rate : Deceleration::normalRate; }

} // namespace

double Deceleration::restingPlace(double start, double velocity, double rate) {
    // At rate 0.998 and 1000 points per second, ln rate is about -0.002, so the rest lies about
    // 500 points ahead.
    return start - velocity / (1000.0 * std::log(validRate(rate)));
}

Deceleration::Deceleration(double start, double rest, double rate) : start_(start), rest_(rest), rate_(validRate(rate)) {
    const double distance = std::abs(rest_ - start_);
    if (distance > arrivalDistance) {
        // Solves distance * rate^t = 0.25 for t in milliseconds, then converts to seconds.
        duration_ = std::log(arrivalDistance / distance) / std::log(rate_) / 1000.0;
    }
}

double Deceleration::position(double elapsedSeconds) const {
    if (isFinished(elapsedSeconds)) {
        return rest_;
    }
    // Negative elapsed time counts as the start.
    return rest_ + (start_ - rest_) * std::pow(rate_, std::max(elapsedSeconds, 0.0) * 1000.0);
}

double Deceleration::velocity(double elapsedSeconds) const {
    if (isFinished(elapsedSeconds)) {
        return 0.0;
    }
    const double factor = std::pow(rate_, std::max(elapsedSeconds, 0.0) * 1000.0);
    // The time derivative of the position, converted from per millisecond to per second.
    return (start_ - rest_) * factor * std::log(rate_) * 1000.0;
}

double rubberBandDistance(double overshoot, double dimension) {
    if (dimension <= 0.0) {
        return 0.0;
    }
    const double magnitude = (1.0 - 1.0 / (0.55 * std::abs(overshoot) / dimension + 1.0)) * dimension;
    return std::copysign(magnitude, overshoot);
}

} // namespace ui
