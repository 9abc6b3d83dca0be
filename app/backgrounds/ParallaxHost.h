#pragma once

#include <memory>

#include "ui/View.h"

namespace vayuna {

/// A screen that gives a view a growing parallax motion effect: plus or minus one point at first, one
/// point more every 0.1 s up to 25.
class ParallaxHost {
public:
    static constexpr int parallaxRange = 25;
    static constexpr double parallaxStep = 0.1;

    /// Schedules the parallax ramp for `view` on the main queue, unless the view already has a motion
    /// effect (so the effect is added once). The ramp holds the view weakly.
    void addParallax(const std::shared_ptr<ui::View>& view);

protected:
    ~ParallaxHost() = default;
};

} // namespace vayuna
