#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace device {

/// The URL that opens the application's page of the host's settings.
inline constexpr std::string_view applicationSettingsURL = "app-settings:";

/// The scheme of `url` (lower-cased), or none when it has no valid one (letters, then letters, digits,
/// "+", "-" or ".", then ":").
std::optional<std::string> urlScheme(std::string_view url);

/// Whether some program would open `url`: http(s) always; `file:` never; any other scheme when the
/// desktop has a handler registered for it (`xdg-mime query default x-scheme-handler/<scheme>`, spawned
/// with an argument vector). Main thread.
bool canOpenURL(std::string_view url);

/// Opens `url` in the desktop's program for it (`xdg-open URL`, one argument, no shell); the
/// application-settings URL opens the host's settings panel. Refuses (false, and a system-log line)
/// a `file:` URL, an invalid one, and any scheme but http(s) that has no registered handler.
bool openURL(std::string_view url);

} // namespace device
