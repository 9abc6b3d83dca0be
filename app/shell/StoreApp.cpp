#include "shell/StoreApp.h"

#include "ui/BrowserViewController.h"

namespace vayuna {

const StoreSettings& StoreSettings::standard() {
    // The two applications of Vayuna's maker and Vayuna itself are found by name on the store, whose
    // product numbers this build does not carry.
    static const StoreSettings settings{
        {
            "https://apps.apple.com/app/id389801252",           // instagram
            "https://apps.apple.com/app/id447188370",           // snapchat
            "https://apps.apple.com/app/id284882215",           // facebook
            "https://apps.apple.com/app/id333903271",           // twitter
            "https://apps.apple.com/search?term=Cuplorn",       // cuplorn
            "https://apps.apple.com/search?term=Numbrush",      // numbrush
        },
        "https://apps.apple.com/search?term=Vayuna",
        "instagram://app",
    };
    return settings;
}

void openStorePage(StoreApp app, ui::ViewController& presenter, const StoreSettings& settings) {
    auto browser = ui::BrowserViewController::create(settings.productPage(app));
    if (!browser) {
        return;
    }
    browser->setModalPresentationStyle(ui::ModalPresentationStyle::pageSheet);
    presenter.present(browser, true);
}

} // namespace vayuna
