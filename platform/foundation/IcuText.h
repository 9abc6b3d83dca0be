#pragma once

#include <string>
#include <string_view>

#include <unicode/unistr.h>

namespace foundation::icutext {

/// The largest distance from 1970 in milliseconds that ICU's calendars represent (about 5.8 million
/// years); ICU clamps dates beyond it.
inline constexpr double calendarLimitMilliseconds = 183882168921600000.0;

/// UTF-8 to ICU's UTF-16 string; invalid bytes become U+FFFD. Internal to the platform layer.
inline icu::UnicodeString fromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

/// ICU's UTF-16 string as UTF-8.
inline std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace foundation::icutext
