/*
 * Prints through std::to_chars, which ignores the process locale, into a buffer sized for the
 * longest possible result, then trims the buffer to what was written.
 */
#include "foundation/NumberFormatting.h"

#include <charconv>
#include <limits>

#include "foundation/Console.h"

namespace foundation {

std::string formatFixed(double value, int fractionDigits) {
    if (fractionDigits < 0 || fractionDigits > maximumFractionDigits) {
        fatalError("formatFixed: the number of fraction digits must lie between 0 and 1074");
    }
    // The largest double has 309 integer digits; add a sign and a point.
    constexpr int integerRoom = std::numeric_limits<double>::max_exponent10 + 3;
    // With two fraction digits the buffer is 308 + 3 + 2 = 313 characters; to_chars writes no
    // terminator, hence the resize below.
    std::string text(static_cast<std::size_t>(integerRoom + fractionDigits), '\0');
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed,
                                      fractionDigits);
    if (result.ec != std::errc{}) {
        fatalError("formatFixed: the buffer was too small");
    }
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    return text;
}

} // namespace foundation
