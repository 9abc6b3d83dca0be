#pragma once

#include "foundation/JSONKeyedDecoder.h"
#include "foundation/JSONKeyedEncoder.h"
#include "graphics/Color.h"

namespace vayuna {

/// The settings of one background slot: whether the user picked a photo for it, the blur and brightness
/// of the picture, and the colour, brightness and shadows of the texts in front of it.
///
/// Stored as a JSON object with the keys "background", "brightness", "blur", "shadows", "textBrightness"
/// and "color", every one required. "color" is the Base64 of the colour's versioned byte form
/// (`gfx::Color::encode`, "VCLR"). Reading it: empty bytes, or the versioned form of another kind of
/// value (four capital letters other than "VCLR" and a version byte), read as red; any other bytes that
/// are not a colour fail the decoding of the whole set.
struct Background {
    /// The brightness a reset restores; not stored.
    static constexpr float defaultBrightnessValue = 0.6f;

    bool customBackground = false;
    float brightnessSetting = defaultBrightnessValue;
    float blurSetting = 0.0f;
    bool enableShadows = false;
    /// Pure red also means that no text colour was chosen.
    gfx::Color textColor = gfx::Color::red();
    float textBrightness = 1.0f;

    bool operator==(const Background&) const = default;

    void encode(foundation::KeyedEncoder& e) const;
    static Background decode(foundation::KeyedDecoder& d);
};

} // namespace vayuna
