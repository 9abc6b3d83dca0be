/*
 * Converts between bytes and padded standard Base64. Encoding packs each three bytes into four
 * six-bit indices into the alphabet. Decoding looks each character up in a table built at compile
 * time from the same alphabet, and rejects any text the encoder could not have written.
 */
#include "foundation/Base64.h"

#include <array>
#include <cstdint>

namespace foundation {
namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t notInAlphabet = 0xFF;

constexpr std::array<std::uint8_t, 256> makeDecodingTable() {
    std::array<std::uint8_t, 256> table{};
    // Every byte starts as the marker, so '=' and any other character outside the alphabet fails
    // the lookup.
    table.fill(notInAlphabet);
    for (std::size_t index = 0; index < alphabet.size(); ++index) {
        table[static_cast<unsigned char>(alphabet[index])] = static_cast<std::uint8_t>(index);
    }
    return table;
}

constexpr auto decodingTable = makeDecodingTable();

std::uint8_t sextet(char character) {
    return decodingTable[static_cast<unsigned char>(character)];
}

} // namespace

std::string base64EncodedString(const Data& data) {
    std::string text;
    text.reserve((data.size() + 2) / 3 * 4);
    std::size_t index = 0;
    for (; index + 3 <= data.size(); index += 3) {
        // Three bytes become 24 bits, read out as four sextets at shifts 18, 12, 6 and 0.
        const std::uint32_t group = (data[index] << 16) | (data[index + 1] << 8) | data[index + 2];
        for (int shift = 18; shift >= 0; shift -= 6) {
            text += alphabet[(group >> shift) & 0x3F];
        }
    }
    const std::size_t remaining = data.size() - index;
    if (remaining > 0) {
        // A single leftover byte 0xFF gives group 0xFF0000. Its top sextets, 63 and 48, write
        // "/w", followed by "==".
        std::uint32_t group = data[index] << 16;
        if (remaining == 2) {
            group |= data[index + 1] << 8;
        }
        text += alphabet[(group >> 18) & 0x3F];
        text += alphabet[(group >> 12) & 0x3F];
        text += remaining == 2 ? alphabet[(group >> 6) & 0x3F] : '=';
        text += '=';
    }
    return text;
}

std::optional<Data> base64Decoded(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    // At most two '=' are stripped. Any further '=' stays among the digits and fails the table
    // lookup.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    const std::string_view digits = text.substr(0, text.size() - padding);
    Data bytes;
    bytes.reserve(digits.size() * 3 / 4);
    std::uint32_t buffer = 0;
    int bufferedBits = 0;
    for (const char character : digits) {
        const std::uint8_t value = sextet(character);
        if (value == notInAlphabet) {
            return std::nullopt;
        }
        buffer = (buffer << 6) | value;
        bufferedBits += 6;
        if (bufferedBits >= 8) {
            bufferedBits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(buffer >> bufferedBits));
            // Keeps only the bits not yet emitted. Decoding "/w==" buffers 63 then 48 (12 bits),
            // emits 255 and leaves 0; "/x==" leaves 1 and is rejected below.
            buffer &= (1u << bufferedBits) - 1;
        }
    }
    // Leftover bits must be zero: otherwise two texts would decode to the same bytes.
    if (buffer != 0) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace foundation
