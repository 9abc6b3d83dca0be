/*
 * Converts between stored colour components (clamped doubles) and several other forms: HSB,
 * premultiplied ARGB32 pixels, and a fixed 37-byte encoding (4 magic bytes, 1 version byte, 4 × 8
 * bytes). Every factory routes its inputs through `unit`, so stored components stay in [0, 1].
 * `decode` is the one path that builds a colour without clamping, and it first rejects any
 * component outside that range.
 */
#include "graphics/Color.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace gfx {

namespace {

constexpr std::array<std::uint8_t, 4> encodingMagic{'V', 'C', 'L', 'R'};
constexpr std::uint8_t encodingVersion = 1;
constexpr std::size_t encodedLength = encodingMagic.size() + 1 + 4 * sizeof(double);

// NaN is tested first because std::clamp would pass it through unchanged; for example 1.2 becomes
// 1 and -3 becomes 0.
double unit(double value) {
    if (std::isnan(value)) {
        return 0.0;
    }
    return std::clamp(value, 0.0, 1.0);
}

// Shifting the integer bits writes the lowest byte first on any host, so the encoding does not
// depend on machine byte order.
void appendLittleEndian(foundation::Data& out, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

double readLittleEndian(const std::uint8_t* bytes) {
    std::uint64_t bits = 0;
    // Walking from byte 7 down to byte 0 leaves byte 0 in the lowest bits, which undoes
    // appendLittleEndian.
    for (int index = 7; index >= 0; --index) {
        bits = (bits << 8) | bytes[index];
    }
    return std::bit_cast<double>(bits);
}

std::uint32_t channelByte(double value) { return static_cast<std::uint32_t>(std::lround(unit(value) * 255.0)); }

} // namespace

Color Color::rgb(double red, double green, double blue, double alpha) {
    return {unit(red), unit(green), unit(blue), unit(alpha)};
}

Color Color::white(double white, double alpha) { return rgb(white, white, white, alpha); }

Color Color::fromHSB(double hue, double saturation, double brightness, double alpha) {
    const double h = unit(hue), s = unit(saturation), v = unit(brightness);
    // Hue 1 is the same red as hue 0.
    const double sector = (h >= 1.0 ? 0.0 : h) * 6.0;
    const int index = static_cast<int>(std::floor(sector));
    const double fraction = sector - index;
    const double p = v * (1.0 - s), q = v * (1.0 - s * fraction), t = v * (1.0 - s * (1.0 - fraction));
    // For example, hue 0.5 with s = v = 1 gives sector 3 and fraction 0, so q = v and the result
    // is (0, 1, 1), cyan.
    switch (index) {
    case 0: return rgb(v, t, p, alpha);
    case 1: return rgb(q, v, p, alpha);
    case 2: return rgb(p, v, t, alpha);
    case 3: return rgb(p, q, v, alpha);
    case 4: return rgb(t, p, v, alpha);
    default: return rgb(v, p, q, alpha);
    }
}

Color Color::withAlphaComponent(double alpha) const { return {red_, green_, blue_, unit(alpha)}; }

std::optional<HSBA> Color::getHue() const {
    const double maximum = std::max({red_, green_, blue_});
    const double minimum = std::min({red_, green_, blue_});
    const double chroma = maximum - minimum;
    HSBA result{0.0, maximum == 0.0 ? 0.0 : chroma / maximum, maximum, alpha_};
    if (chroma == 0.0) {
        return result;
    }
    double sector = 0.0;
    if (maximum == red_) {
        sector = (green_ - blue_) / chroma;
    } else if (maximum == green_) {
        sector = 2.0 + (blue_ - red_) / chroma;
    } else {
        sector = 4.0 + (red_ - green_) / chroma;
    }
    // For example, red 1, green 0, blue 0.5 gives sector -0.5 and hue -1/12, which wraps to 11/12.
    result.hue = sector / 6.0;
    if (result.hue < 0.0) {
        result.hue += 1.0;
    }
    return result;
}

foundation::Data Color::encode() const {
    foundation::Data out(encodingMagic.begin(), encodingMagic.end());
    out.push_back(encodingVersion);
    for (double component : {red_, green_, blue_, alpha_}) {
        appendLittleEndian(out, component);
    }
    return out;
}

std::optional<Color> Color::decode(const foundation::Data& bytes) {
    if (bytes.size() != encodedLength || !std::equal(encodingMagic.begin(), encodingMagic.end(), bytes.begin()) ||
        bytes[encodingMagic.size()] != encodingVersion) {
        return std::nullopt;
    }
    std::array<double, 4> components{};
    for (std::size_t index = 0; index < components.size(); ++index) {
        const double value = readLittleEndian(bytes.data() + encodingMagic.size() + 1 + index * sizeof(double));
        // The negated range test also rejects NaN, since every comparison with NaN is false.
        // Infinities fail as out of range.
        if (!(value >= 0.0 && value <= 1.0)) {
            return std::nullopt;
        }
        components[index] = value;
    }
    return Color(components[0], components[1], components[2], components[3]);
}

std::uint32_t Color::toARGB32() const {
    // Alpha is rounded to its byte first, and each channel is scaled by that byte, so no channel
    // can exceed alpha. For example, alpha 0.5 becomes byte 128, and red 1 becomes 128.
    const std::uint32_t alpha = channelByte(alpha_);
    const auto premultiplied = [&](double value) {
        return static_cast<std::uint32_t>(std::lround(unit(value) * static_cast<double>(alpha)));
    };
    return alpha << 24 | premultiplied(red_) << 16 | premultiplied(green_) << 8 | premultiplied(blue_);
}

Color Color::fromARGB32(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    // A fully transparent pixel has no recoverable colour. This check also avoids dividing by
    // zero.
    if (alpha == 0) {
        return clear();
    }
    const auto channel = [&](int shift) {
        // std::min caps channels at 1 for malformed pixels whose colour byte exceeds their alpha
        // byte.
        return std::min(1.0, static_cast<double>((pixel >> shift) & 0xFFu) / static_cast<double>(alpha));
    };
    return {channel(16), channel(8), channel(0), alpha / 255.0};
}

} // namespace gfx
