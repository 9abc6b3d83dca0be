#pragma once

namespace vayuna {

/// Registers the interface file "ColorPicker": one top-level `ColorPicker`, 150 points high at any width,
/// its outlets and actions wired to itself. The swatch and hue band on the first row, the brightness
/// slider on the second, the shadows switch and the OK button on the third.
void registerColorPickerNib();

} // namespace vayuna
