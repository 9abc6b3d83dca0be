/*
 * Decides whether a URL goes to the desktop and hands it over. The scheme is parsed and
 * lower-cased; http(s) are accepted, file is refused, and any other scheme needs a handler named
 * by the desktop's MIME query. Opening launches xdg-open without waiting for it.
 */
#include "device/URLOpener.h"

#include <cctype>

#include "device/Spawner.h"
#include "foundation/Console.h"

namespace device {

namespace {

bool isWeb(const std::string& s) {
    return s == "http" || s == "https";
}

bool refuse(std::string_view why) {
    foundation::systemLog(std::string("Refused to open a URL: ") + std::string(why));
    return false;
}

} // namespace

std::optional<std::string> urlScheme(std::string_view url) {
    const auto colon = url.find(':');
    // The scheme must be non-empty and must start with a letter, so ":x" and "1a:x" both give
    // none.
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return std::nullopt;
    }
    std::string result;
    for (const char c : url.substr(0, colon)) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') {
            return std::nullopt;
        }
        result.push_back(static_cast<char>(std::tolower(u)));
    }
    return result;
}

bool canOpenURL(std::string_view url) {
    const auto s = urlScheme(url);
    if (!s || *s == "file") {
        return false;
    }
    if (isWeb(*s)) {
        return true;
    }
    const auto answer = Spawner::current().run({"xdg-mime", "query", "default", "x-scheme-handler/" + *s});
    // Output that is only whitespace counts as no handler, even when the query exits with 0.
    return answer.exitStatus == 0 && answer.output.find_first_not_of(" \t\r\n") != std::string::npos;
}

bool openURL(std::string_view url) {
    // Compared as an exact, case-sensitive string before any scheme is parsed.
    if (url == applicationSettingsURL) {
        return Spawner::current().launch({"gnome-control-center", "applications"});
    }
    const auto s = urlScheme(url);
    if (!s) {
        return refuse("it has no scheme.");
    }
    if (*s == "file") {
        return refuse("local files are not opened.");
    }
    // canOpenURL parses the scheme again and, for schemes other than http(s), runs the MIME query
    // synchronously.
    if (!isWeb(*s) && !canOpenURL(url)) {
        return refuse("no program handles its scheme.");
    }
    return Spawner::current().launch({"xdg-open", std::string(url)});
}

} // namespace device
