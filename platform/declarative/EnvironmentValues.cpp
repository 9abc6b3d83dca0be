/*
 * Supplies the default link opener, which forwards to `device::openURL`, and resolves the colour
 * texts use from the foreground colour and scheme.
 */
#include "declarative/EnvironmentValues.h"

#include "device/URLOpener.h"

namespace declarative {

OpenURLAction::OpenURLAction() : handler_([](std::string_view url) { return device::openURL(url); }) {}

gfx::Color EnvironmentValues::resolvedForegroundColor() const {
    if (foregroundColor) {
        return *foregroundColor;
    }
    return colorScheme == ColorScheme::dark ? gfx::Color::white() : gfx::Color::black();
}

} // namespace declarative
