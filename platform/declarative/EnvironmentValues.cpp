#include "declarative/EnvironmentValues.h"

#include "services/links/URLOpener.h"

namespace declarative {

OpenURLAction::OpenURLAction() : handler_([](std::string_view url) { return links::open(url); }) {}

gfx::Color EnvironmentValues::resolvedForegroundColor() const {
    if (foregroundColor) {
        return *foregroundColor;
    }
    return colorScheme == ColorScheme::dark ? gfx::Color::white() : gfx::Color::black();
}

} // namespace declarative
