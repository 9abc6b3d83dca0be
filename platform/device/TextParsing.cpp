/*
 * Checks short typed text. One function accepts only a plainly written finite decimal number; the
 * other decodes UTF-8 one sequence at a time and rejects malformed bytes and control characters.
 */
#include "device/TextParsing.h"

#include <charconv>
#include <cmath>

namespace device::detail {

std::optional<double> parseFiniteNumber(std::string_view text) {
    // A leading '+' is refused here, but '+' later in the text is still allowed, so an exponent
    // such as "3e+2" passes.
    if (text.empty() || text.front() == '+') {
        return std::nullopt;
    }
    for (char c : text) {
        // from_chars also reads "inf", "nan" and hex floats; only digits, signs, points and exponents pass.
        bool plain = (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E' || c == '+';
        if (!plain) {
            return std::nullopt;
        }
    }
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "1.5e" stops after "1.5" and is refused, and "1e400" is
    // refused through its out-of-range error.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

namespace {

// The length of the UTF-8 sequence that starts with `lead`, 0 for a byte that cannot start one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xc2 && lead <= 0xdf) {
        return 2;
    }
    if (lead >= 0xe0 && lead <= 0xef) {
        return 3;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        return 4;
    }
    return 0;
}

std::optional<char32_t> decodeAt(std::string_view text, std::size_t& index) {
    auto lead = static_cast<unsigned char>(text[index]);
    int length = sequenceLength(lead);
    if (length == 0 || index + static_cast<std::size_t>(length) > text.size()) {
        return std::nullopt;
    }
    // The lead byte keeps its low 7 - length bits: for "é" (C3 A9) that is 0x03, and the loop then
    // gives (0x03 << 6) | 0x29 = 0xE9.
    char32_t code = length == 1 ? lead : (lead & (0x7f >> length));
    for (int i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(text[index + static_cast<std::size_t>(i)]);
        if ((next & 0xc0) != 0x80) {
            return std::nullopt;
        }
        code = (code << 6) | (next & 0x3f);
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (E0 80 80 decodes to 0, below 0x800), values above U+10FFFF and
    // UTF-16 surrogates.
    if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
        return std::nullopt;
    }
    index += static_cast<std::size_t>(length);
    return code;
}

} // namespace

bool isPrintableUtf8(std::string_view text) {
    std::size_t index = 0;
    while (index < text.size()) {
        auto code = decodeAt(text, index);
        // Rejects C0 controls (tab and newline included), DEL and the C1 range 0x80 to 0x9f; an
        // empty text passes.
        if (!code || *code < 0x20 || (*code >= 0x7f && *code < 0xa0)) {
            return false;
        }
    }
    return true;
}

} // namespace device::detail
