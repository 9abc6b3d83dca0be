/*
 * Encodes one byte at a time: unreserved ASCII is copied as it is, and every other byte becomes
 * "%" followed by two upper-case hex digits.
 */
#include "foundation/PercentEncoding.h"

namespace foundation {

namespace {

// ASCII only, whatever the C locale says about other bytes.
bool isUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

} // namespace

std::string percentEncoded(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (const unsigned char c : text) {
        if (isUnreserved(c)) {
            result += static_cast<char>(c);
        } else {
            result += '%';
            // High nibble, then low nibble: a space, 0x20, becomes "%20".
            result += hex[c >> 4];
            result += hex[c & 15];
        }
    }
    return result;
}

} // namespace foundation
