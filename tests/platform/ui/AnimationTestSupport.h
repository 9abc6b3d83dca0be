#pragma once

#include <memory>

#include "dispatch/TestDriver.h"
#include "ui/View.h"

namespace ui::testing {

/// How close to its nominal time the clock is when a completion runs: ends are scheduled a microsecond
/// early so that clock rounding never delays them.
inline constexpr double endTolerance = 2e-6;

/// The virtual clock and one view outside any window.
class AnimationFixture {
public:
    /// Seconds since the fixture was made.
    double elapsed() const { return driver.now() - start; }

    dispatch::TestDriver driver;
    double start = driver.now();
    std::shared_ptr<View> view = View::create({0, 0, 100, 100});
};

} // namespace ui::testing
