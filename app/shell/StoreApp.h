#pragma once

#include <array>
#include <memory>
#include <string>

namespace ui {
class ViewController;
}

namespace vayuna {

/// The applications whose store product page the application opens: the export menu opens Instagram's
/// when Instagram is missing, the main page's promotion Numbrush's.
enum class StoreApp { instagram = 0, snapchat = 1, facebook = 2, twitter = 3, cuplorn = 4, numbrush = 5 };

/// The addresses the export and the store pages use. Settings, not code: `standard()` holds the
/// product's values; tests and other builds may pass their own.
struct StoreSettings {
    /// Each `StoreApp`'s product page, by its raw value.
    std::array<std::string, 6> productPages;
    /// The link the share sheet's text carries: where Vayuna is downloaded.
    std::string downloadLink;
    /// The address asked of the system to learn whether Instagram is installed.
    std::string instagramAppURL;

    static const StoreSettings& standard();
    const std::string& productPage(StoreApp app) const { return productPages[static_cast<std::size_t>(app)]; }
};

/// Opens `app`'s product page in the in-app browser as a page sheet over `presenter`; nothing when the
/// address is not a web address the browser takes.
void openStorePage(StoreApp app, ui::ViewController& presenter, const StoreSettings& settings = StoreSettings::standard());

} // namespace vayuna
