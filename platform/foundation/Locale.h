#pragma once

#include <optional>
#include <string>

namespace foundation {

/// A locale named by an ICU/POSIX-style identifier ("en_US", "de_DE", "fr"). A plain value: it holds
/// only its identifier, kept as given; two locales are equal when their identifiers are.
class Locale {
public:
    /// A locale for `identifier`. Any text is accepted; ICU falls back to its root data for parts it
    /// does not know, so an unknown identifier formats like the root locale rather than failing.
    explicit Locale(std::string identifier) : identifier_(std::move(identifier)) {}

    /// The device's locale: the one installed with `setCurrent`, else ICU's default locale for the
    /// process (from LC_ALL / LC_MESSAGES / LANG; "C" and "POSIX" read as "en_US_POSIX"). Any thread.
    static Locale current();

    /// Makes `locale` the device's locale; none restores the process's own. Any thread.
    static void setCurrent(std::optional<Locale> locale);

    /// "en_US_POSIX": fixed English formats that never change with the user's settings.
    static Locale enUSPOSIX() { return Locale("en_US_POSIX"); }

    /// The identifier exactly as it was given.
    const std::string& identifier() const { return identifier_; }

    friend bool operator==(const Locale&, const Locale&) = default;

private:
    std::string identifier_;
};

} // namespace foundation
