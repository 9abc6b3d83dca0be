#pragma once

#include "graphics/Color.h"

namespace vayuna {

/// `color` with the same hue, its saturation lowered by `saturation` and its brightness by `brightness`
/// (both results kept within 0...1), and `alpha` as its alpha, or its own alpha when `alpha` is exactly
/// -1. The colour picker passes its brightness slider through it.
///
///     vayuna::adjusted(swatch, 0, 0.3, -1); // 30 % darker, same alpha
gfx::Color adjusted(const gfx::Color& color, double saturation, double brightness, double alpha);

} // namespace vayuna
