/*
 * Shared export plumbing for the pages: performExport takes a snapshot with the given buttons
 * hidden, wraps it in a SocialExport and opens its menu, and buttonIcon draws a white symbol for
 * icon buttons.
 */
#include "shell/ExportAction.h"

#include "graphics/Screen.h"
#include "graphics/SymbolCatalogue.h"

namespace vayuna {

namespace {

constexpr double iconPointSize = 24;

} // namespace

std::shared_ptr<SocialExport> performExport(ui::ViewController& screen, const std::shared_ptr<ui::View>& sender,
                                            const std::vector<std::shared_ptr<ui::View>>& buttons,
                                            const std::function<std::optional<gfx::Image>()>& snapshot,
                                            bool anchorBelow) {
    // The buttons are hidden first so the snapshot does not show them, then shown again whether or
    // not a picture came back.
    for (const auto& button : buttons) {
        button->setHidden(true);
    }
    std::optional<gfx::Image> picture = snapshot ? snapshot() : std::nullopt;
    for (const auto& button : buttons) {
        button->setHidden(false);
    }
    auto exported = SocialExport::create(screen.shared_from_this(), sender, std::move(picture), anchorBelow);
    (void)exported->showMenu();
    return exported;
}

gfx::Image buttonIcon(std::string_view symbol) {
    auto icon = gfx::SymbolCatalogue::shared().image(symbol, iconPointSize, std::nullopt, gfx::Color::white(),
                                                     gfx::Screen::mainScale());
    // An empty image when the catalogue has no such symbol.
    return icon ? *icon : gfx::Image();
}

} // namespace vayuna
