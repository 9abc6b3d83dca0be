#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace foundation {

/// The app groups this program belongs to, the ones it may share containers and defaults through. The
/// device host and the program's start-up register them; only a registered group has a container and a
/// defaults suite.
///
/// An identifier is a reverse-DNS name ("group.com.example.weather"): at least two labels of ASCII
/// letters, digits, '-' and '_', separated by single dots, at most 255 characters. Such a name can never
/// be a path fragment, so it is safe as a file name.
class AppGroups {
public:
    AppGroups() = delete;

    /// Registers `identifier`. Registering a malformed identifier is a programming error; registering one
    /// twice does nothing. Safe from any thread.
    static void configure(std::string_view identifier);

    /// True when `identifier` was registered (and so is well-formed).
    static bool isConfigured(std::string_view identifier);

    /// True when `identifier` is a well-formed group identifier; says nothing about registration.
    static bool isValidIdentifier(std::string_view identifier);

    /// The registered identifiers, sorted.
    static std::vector<std::string> configured();
};

} // namespace foundation
