#pragma once

#include "graphics/Color.h"

namespace vayuna {

/// What the colour picker tells the panel it sits in (the image menu).
class ColorPickerDelegate {
public:
    virtual ~ColorPickerDelegate() = default;

    /// The user let go of the hue band: store `color` as the slot's text colour.
    virtual void colorPickerDidSelectColor(const gfx::Color& color) = 0;
    /// Store `brightness` as the slot's text brightness.
    virtual void colorPickerDidChangeTextBrightness(double brightness) = 0;
    /// Apply and store the text shadows.
    virtual void colorPickerDidToggleShadows(bool enabled) = 0;
    /// Show `color` on the texts, without storing it.
    virtual void colorPickerDidUpdateColor(const gfx::Color& color) = 0;
    /// The OK button.
    virtual void colorPickerDidConfirm() = 0;

protected:
    ColorPickerDelegate() = default;
};

} // namespace vayuna
