#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/Offset.h"

namespace ui {

/// Something that moves a view's drawn position with the tilt of the device. Effects are shared
/// reference types (`create`); a view's list holds them strongly. Main thread only.
class MotionEffect : public std::enable_shared_from_this<MotionEffect> {
public:
    virtual ~MotionEffect() = default;

    /// The offsets the effect asks for at `viewerOffset` (each axis -1...1, 0 when the device is level),
    /// by key path ("center.x", "center.y").
    virtual std::vector<std::pair<std::string, double>> keyPathsAndRelativeValues(gfx::Offset viewerOffset) const = 0;

protected:
    MotionEffect() = default;
    /// Tells the views carrying the effect that what it asks for changed.
    void effectDidChange();
};

} // namespace ui
