/*
 * Keeps the main screen scale in an atomic that starts at 3, so any thread can read or set it
 * without a lock.
 */
#include "graphics/Screen.h"

#include <atomic>
#include <cmath>

namespace gfx {

namespace {

std::atomic<double>& mainScaleStorage() {
    static std::atomic<double> scale{3.0};
    return scale;
}

} // namespace

double Screen::mainScale() { return mainScaleStorage().load(std::memory_order_relaxed); }

void Screen::setMainScale(double scale) {
    // NaN, infinities, zero and negatives fail this test and leave the stored scale unchanged.
    if (std::isfinite(scale) && scale > 0.0) {
        mainScaleStorage().store(scale, std::memory_order_relaxed);
    }
}

} // namespace gfx
