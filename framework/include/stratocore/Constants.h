#pragma once

#include <string_view>

namespace stratocore {

/// Access keys for outside web services, fixed when the library is built (build settings
/// STRATOCORE_APP_ID, STRATOCORE_DARK_SKY, STRATOCORE_TWTR_CONSUMER_KEY, STRATOCORE_TWTR_API_SECRET).
/// Nothing in this library reads them. Never print or log them.
///
///     std::string_view key = Constants::APP_ID; // 32 lowercase hexadecimal characters
struct Constants {
    Constants() = delete;

    /// 32 lowercase hexadecimal characters.
    static const std::string_view APP_ID;
    /// 32 lowercase hexadecimal characters.
    static const std::string_view DARK_SKY;
    /// 25 ASCII letters and digits.
    static const std::string_view TWTR_CONSUMER_KEY;
    /// 50 ASCII letters and digits.
    static const std::string_view TWTR_API_SECRET;
};

} // namespace stratocore
