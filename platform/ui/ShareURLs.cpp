/*
 * Builds URLs that open a prefilled web or mail composer; every caller-supplied value goes through
 * percentEncoded before it is appended after a fixed query key.
 */
#include "ui/ShareURLs.h"

#include "foundation/PercentEncoding.h"

namespace ui {

using foundation::percentEncoded;

std::string twitterShareURL(std::string_view text, std::optional<std::string_view> link) {
    std::string url = "https://twitter.com/intent/tweet?text=" + percentEncoded(text);
    if (link) {
        url += "&url=" + percentEncoded(*link);
    }
    return url;
}

std::string facebookShareURL(std::string_view link) {
    return "https://www.facebook.com/sharer/sharer.php?u=" + percentEncoded(link);
}

std::string mailComposeURL(std::string_view subject, std::string_view body) {
    std::string lines;
    for (const char c : body) {
        // A bare LF becomes CR LF, while an LF already preceded by CR is copied unchanged, so
        // "a\r\nb" does not turn into CR CR LF.
        if (c == '\n' && (lines.empty() || lines.back() != '\r')) {
            lines += '\r';
        }
        lines += c;
    }
    return "mailto:?subject=" + percentEncoded(subject) + "&body=" + percentEncoded(lines);
}

} // namespace ui
