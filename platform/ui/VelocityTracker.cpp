/*
 * Keeps a time-ordered window of positions and fits a least-squares line through them, per axis,
 * to estimate velocity.
 */
#include "ui/VelocityTracker.h"

namespace ui {

void VelocityTracker::addSample(double timestamp, gfx::Point location) {
    if (!samples_.empty()) {
        // Earlier samples are dropped, so the deque stays sorted by time, which the front-popping
        // trim relies on.
        if (timestamp < samples_.back().timestamp) {
            return;
        }
        if (timestamp == samples_.back().timestamp) {
            samples_.back().location = location;
            return;
        }
    }
    samples_.push_back({timestamp, location});
    // Trimmed against the newest time: after a pause longer than the window only the new sample is
    // left, and velocity is zero.
    dropSamplesBefore(timestamp - window);
}

void VelocityTracker::dropSamplesBefore(double timestamp) {
    while (!samples_.empty() && samples_.front().timestamp < timestamp) {
        samples_.pop_front();
    }
}

gfx::Vector VelocityTracker::velocity() const {
    if (samples_.size() < 2) {
        return {};
    }
    // Least squares slope of position over time, per axis; times relative to the newest sample keep
    // the sums small.
    const double newest = samples_.back().timestamp;
    double sumT = 0, sumX = 0, sumY = 0, sumTT = 0, sumTX = 0, sumTY = 0;
    for (const Sample& sample : samples_) {
        const double t = sample.timestamp - newest;
        sumT += t;
        sumX += sample.location.x;
        sumY += sample.location.y;
        sumTT += t * t;
        sumTX += t * sample.location.x;
        sumTY += t * sample.location.y;
    }
    const double n = static_cast<double>(samples_.size());
    // This is n squared times the variance of the times. For the samples (0, 0) and (0.02, 10):
    // denominator 0.0004, numerator 0.2, so 500.
    const double denominator = n * sumTT - sumT * sumT;
    if (denominator <= 0.0) {
        return {};
    }
    return {(n * sumTX - sumT * sumX) / denominator, (n * sumTY - sumT * sumY) / denominator};
}

} // namespace ui
