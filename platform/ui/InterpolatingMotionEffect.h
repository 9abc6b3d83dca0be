#pragma once

#include <memory>
#include <string>

#include "ui/MotionEffect.h"

namespace ui {

/// Offsets one key path ("center.x" or "center.y") by a value interpolated linearly between
/// `minimumRelativeValue` (tilt -1 along its axis) and `maximumRelativeValue` (tilt +1); a level device
/// gives the value half-way. The range can change while the effect is on a view.
///
///     auto effect = ui::InterpolatingMotionEffect::create("center.x", ui::InterpolatingMotionEffect::Axis::horizontal);
///     effect->setMinimumRelativeValue(-20);
///     effect->setMaximumRelativeValue(20);
///     view->addMotionEffect(effect);
class InterpolatingMotionEffect final : public MotionEffect {
public:
    /// Which tilt drives the effect.
    enum class Axis { horizontal, vertical };

    /// An effect on `keyPath` with a range of 0 to 0 (no motion until set).
    static std::shared_ptr<InterpolatingMotionEffect> create(std::string keyPath, Axis axis);

    const std::string& keyPath() const { return keyPath_; }
    Axis axis() const { return axis_; }
    double minimumRelativeValue() const { return minimum_; }
    void setMinimumRelativeValue(double value);
    double maximumRelativeValue() const { return maximum_; }
    void setMaximumRelativeValue(double value);

    std::vector<std::pair<std::string, double>> keyPathsAndRelativeValues(gfx::Offset viewerOffset) const override;

private:
    struct CreateKey {};

public:
    InterpolatingMotionEffect(CreateKey, std::string keyPath, Axis axis) : keyPath_(std::move(keyPath)), axis_(axis) {}

private:
    std::string keyPath_;
    Axis axis_ = Axis::horizontal;
    double minimum_ = 0.0;
    double maximum_ = 0.0;
};

} // namespace ui
