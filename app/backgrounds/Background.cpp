#include "backgrounds/Background.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vayuna {

namespace {

// A float's shortest decimal form read back as a double, so 0.6f is written "0.6" and reads back as 0.6f.
double asStoredNumber(float value) {
    char text[32];
    const auto written = std::to_chars(std::begin(text), std::end(text), value);
    double number = value;
    std::from_chars(std::begin(text), written.ptr, number);
    return number;
}

// The versioned form of some other value: four capital letters and a version byte.
bool isOtherVersionedValue(const foundation::Data& bytes) {
    constexpr std::string_view colourMagic = "VCLR";
    if (bytes.size() < 5 || std::equal(colourMagic.begin(), colourMagic.end(), bytes.begin())) {
        return false;
    }
    return std::all_of(bytes.begin(), bytes.begin() + 4,
                       [](std::uint8_t byte) { return byte >= 'A' && byte <= 'Z'; });
}

// A stored number as the slot's 32-bit value; one beyond the float range fails the decoding.
float readFloat(foundation::KeyedDecoder& d, std::string_view key) {
    const double number = d.required<double>(key);
    if (std::abs(number) > std::numeric_limits<float>::max()) {
        d.fail(key, "is out of range");
    }
    return static_cast<float>(number);
}

} // namespace

void Background::encode(foundation::KeyedEncoder& e) const {
    e("background", customBackground);
    e("brightness", asStoredNumber(brightnessSetting));
    e("blur", asStoredNumber(blurSetting));
    e("shadows", enableShadows);
    e("textBrightness", asStoredNumber(textBrightness));
    e("color", textColor.encode());
}

Background Background::decode(foundation::KeyedDecoder& d) {
    Background background;
    background.customBackground = d.required<bool>("background");
    background.brightnessSetting = readFloat(d, "brightness");
    background.blurSetting = readFloat(d, "blur");
    background.enableShadows = d.required<bool>("shadows");
    background.textBrightness = readFloat(d, "textBrightness");
    const auto colour = d.required<foundation::Data>("color");
    if (colour.empty() || isOtherVersionedValue(colour)) {
        background.textColor = gfx::Color::red();
    } else if (const auto decoded = gfx::Color::decode(colour)) {
        background.textColor = *decoded;
    } else {
        d.fail("color", "is not a colour");
    }
    return background;
}

} // namespace vayuna
