/*
 * A screen standing in for a web page: it shows the full address in the page area and its host in
 * a top bar, with a Done button that dismisses it and a button that passes the address to the
 * device's URL opener. `create` refuses anything `accepts` rejects, so every controller holds an
 * http or https address with "//" and a non-empty host. Views are built in `loadView` and framed
 * in `viewWillLayoutSubviews` under the safe-area top; the button accessors load the view first so
 * they never return an unbuilt button.
 */
#include "ui/BrowserViewController.h"

#include <algorithm>

#include "device/URLOpener.h"
#include "foundation/Console.h"
#include "graphics/Font.h"
#include "graphics/SymbolCatalogue.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace ui {

namespace {

constexpr double barHeight = 44.0;
constexpr double browserMargin = 16.0;
constexpr double openSide = 44.0;
constexpr double doneWidth = 64.0;
const gfx::Color barColor = gfx::Color::white(0.97, 1);

// What follows "scheme://" up to the path, query or fragment.
std::string_view authority(std::string_view url) {
    const auto start = url.find("://");
    if (start == std::string_view::npos) {
        return {};
    }
    const auto rest = url.substr(start + 3);
    return rest.substr(0, rest.find_first_of("/?#"));
}

std::string_view hostOf(std::string_view url) {
    auto host = authority(url);
    // Everything up to the last '@' is user information and is dropped.
    if (const auto at = host.rfind('@'); at != std::string_view::npos) {
        host.remove_prefix(at + 1);
    }
    // A bracketed host keeps its brackets and the colons inside them; with no closing bracket,
    // find gives npos, npos + 1 wraps to 0 and the host comes out empty.
    if (host.starts_with('[')) {
        return host.substr(0, host.find(']') + 1);
    }
    // Whatever follows the first colon is the port and is dropped.
    return host.substr(0, host.find(':'));
}

} // namespace

bool BrowserViewController::accepts(std::string_view url) {
    const auto kind = device::urlScheme(url);
    if (!kind || (*kind != "http" && *kind != "https")) {
        return false;
    }
    // Spaces, control characters and DEL anywhere in the address reject it.
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
    // `kind->size() + 1` steps past the scheme and its colon, so "https:h" fails the "//" test.
    return clean && url.substr(kind->size() + 1).starts_with("//") && !hostOf(url).empty();
}

std::shared_ptr<BrowserViewController> BrowserViewController::create(std::string url) {
    if (!accepts(url)) {
        // A bad address is logged and yields null instead of a controller.
        foundation::systemLog("The in-app browser opens only http and https addresses.");
        return nullptr;
    }
    return std::shared_ptr<BrowserViewController>(new BrowserViewController(std::move(url)));
}

BrowserViewController::BrowserViewController(std::string url) : url_(std::move(url)) {}

std::string BrowserViewController::displayedAddress() const {
    return std::string(hostOf(url_));
}

std::shared_ptr<ui::Button> BrowserViewController::doneButton() {
    loadViewIfNeeded();
    return done_;
}

std::shared_ptr<ui::Button> BrowserViewController::openInBrowserButton() {
    loadViewIfNeeded();
    return openInBrowser_;
}

void BrowserViewController::loadView() {
    auto root = makeRootView();
    root->setBackgroundColor(gfx::Color::white());
    // Weak, so the buttons' actions do not keep the controller alive through its own views.
    std::weak_ptr<BrowserViewController> weak = std::static_pointer_cast<BrowserViewController>(shared_from_this());

    page_ = ui::Label::create();
    page_->setText(url_);
    page_->setFont(gfx::Font::system(15));
    page_->setTextColor(gfx::Color::white(0.45, 1));
    page_->setTextAlignment(gfx::TextAlignment::center);
    page_->setNumberOfLines(0);
    root->addSubview(page_);

    bar_ = ui::View::create();
    bar_->setBackgroundColor(barColor);
    root->addSubview(bar_);

    done_ = ui::Button::create(ui::ButtonType::system);
    done_->setTitle("Done");
    done_->titleLabel()->setFont(gfx::Font::system(17, gfx::FontWeight::semibold));
    done_->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) {
            self->dismiss(true);
        }
    });
    bar_->addSubview(done_);

    address_ = ui::Label::create();
    address_->setText(displayedAddress());
    address_->setFont(gfx::Font::system(15, gfx::FontWeight::medium));
    address_->setTextColor(gfx::Color::black());
    address_->setTextAlignment(gfx::TextAlignment::center);
    bar_->addSubview(address_);

    openInBrowser_ = ui::Button::create(ui::ButtonType::system);
    // When the symbol has no image, the button stays without one.
    if (auto image = gfx::SymbolCatalogue::shared().image("safari", 22, std::nullopt, gfx::Color::black(),
                                                          ui::Screen::main().scale())) {
        openInBrowser_->setImage(*image);
    }
    openInBrowser_->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) {
            device::openURL(self->url_);
        }
    });
    bar_->addSubview(openInBrowser_);
    setView(root);
}

void BrowserViewController::viewWillLayoutSubviews() {
    const auto bounds = view()->bounds();
    const double top = view()->safeAreaInsets().top;
    // The bar starts at the very top, so its colour also runs under the status area above the
    // 44-point strip.
    bar_->setFrame({{0, 0}, {bounds.width(), top + barHeight}});
    done_->setFrame({{browserMargin / 2, top}, {doneWidth, barHeight}});
    openInBrowser_->setFrame({{bounds.width() - browserMargin / 2 - openSide, top}, {openSide, barHeight}});
    // The address sits between insets wide enough for the larger button on each side: 8 + max(64,
    // 44) = 72, so a 375-point-wide view leaves it 231.
    const double addressInset = browserMargin / 2 + std::max(doneWidth, openSide);
    address_->setFrame({{addressInset, top}, {std::max(0.0, bounds.width() - 2 * addressInset), barHeight}});
    const double pageTop = top + barHeight;
    // The page fills what is left under the bar, with widths and heights clamped at 0 on small
    // views.
    page_->setFrame({{browserMargin, pageTop}, {std::max(0.0, bounds.width() - 2 * browserMargin), std::max(0.0, bounds.height() - pageTop)}});
}

} // namespace ui
