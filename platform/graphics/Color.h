#pragma once

#include <cstdint>
#include <optional>

#include "foundation/Data.h"

namespace gfx {

/// Hue, saturation, brightness and alpha, each in [0, 1].
struct HSBA {
    double hue = 0.0;
    double saturation = 0.0;
    double brightness = 0.0;
    double alpha = 0.0;

    constexpr bool operator==(const HSBA&) const = default;
};

/// An sRGB colour with straight (not premultiplied) alpha; components are doubles in [0, 1].
///
/// The factories clamp their inputs into [0, 1] (a NaN becomes 0), so every stored colour is one the
/// screen can show; equality is exact.
class Color {
public:
    /// Transparent black.
    constexpr Color() = default;

    /// A colour from red, green, blue and alpha.
    static Color rgb(double red, double green, double blue, double alpha = 1.0);
    /// A grey of the given white level.
    static Color white(double white, double alpha);
    /// A colour from hue, saturation, brightness and alpha; each input is clamped to [0, 1].
    static Color fromHSB(double hue, double saturation, double brightness, double alpha = 1.0);

    /// The named colours.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static constexpr Color lightGray() { return {2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 1}; }
    static constexpr Color darkGray() { return {1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 1}; }
    static constexpr Color yellow() { return {1, 1, 0, 1}; }
    static constexpr Color orange() { return {1, 0.5, 0, 1}; }
    static constexpr Color purple() { return {0.5, 0, 0.5, 1}; }
    static constexpr Color brown() { return {0.6, 0.4, 0.2, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }

    /// The components (the names `red()`... are the named colours).
    double redComponent() const { return red_; }
    double greenComponent() const { return green_; }
    double blueComponent() const { return blue_; }
    double alphaComponent() const { return alpha_; }

    /// The same colour with another alpha (clamped to [0, 1]).
    Color withAlphaComponent(double alpha) const;

    /// The colour as hue, saturation, brightness and alpha. Every colour here is RGB, so this always
    /// has a value; greys (including black and white) report hue 0 and saturation 0.
    std::optional<HSBA> getHue() const;

    /// A plain, versioned byte form for persistence: "VCLR", a version byte (1), then red, green, blue
    /// and alpha as little-endian IEEE-754 float64.
    foundation::Data encode() const;
    /// The colour `encode()` wrote; none for bytes of any other shape (wrong length, magic or version,
    /// non-finite or out-of-range components).
    static std::optional<Color> decode(const foundation::Data& bytes);

    /// The colour as one 32-bit premultiplied ARGB pixel (Cairo's ARGB32 layout in a native integer).
    std::uint32_t toARGB32() const;
    /// The colour of a premultiplied ARGB32 pixel, unpremultiplied.
    static Color fromARGB32(std::uint32_t pixel);

    /// Exact equality of all four components.
    constexpr bool operator==(const Color&) const = default;

private:
    constexpr Color(double red, double green, double blue, double alpha)
        : red_(red), green_(green), blue_(blue), alpha_(alpha) {}

    double red_ = 0.0;
    double green_ = 0.0;
    double blue_ = 0.0;
    double alpha_ = 0.0;
};

} // namespace gfx
