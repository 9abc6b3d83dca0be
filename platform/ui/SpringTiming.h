#pragma once

namespace ui {

/// The step response of a damped spring that settles exactly at the end of a given duration, so a
/// spring can be asked for by its duration.
///
/// The spring moves a value from 0 towards 1 with damping ratio zeta and natural frequency omega chosen
/// so that its envelope e^(-zeta omega t) has fallen to 0.1 % at the duration: omega = ln(1000) /
/// (zeta D). What little is left at D is taken out by a correction that grows linearly with time, so the
/// response is exactly 1 at D and continuous everywhere. Below zeta = 1 it overshoots: about 25 % at 0.4,
/// 0.15 % at 0.9.
class SpringTiming {
public:
    /// `dampingRatio` is clamped to [0.01, 1]; `initialVelocity` is in whole changes per second.
    SpringTiming(double dampingRatio, double initialVelocity, double duration);

    /// The response at `fraction` of the duration (clamped to [0, 1]): 0 at 0, exactly 1 at 1.
    double progress(double fraction) const;

private:
    double rawResponse(double time) const;

    double damping_ = 1.0;
    double velocity_ = 0.0;
    double duration_ = 0.0;
    double omega_ = 0.0;
    double residual_ = 0.0;
};

} // namespace ui
