/*
 * Builds and shows a rating card over the frontmost presented controller. A function-local weak
 * pointer remembers the last sheet shown, so only one can be up at a time; `visibleSheet` counts
 * it only while it still has a presenter. `loadView` creates the card, title, star buttons and
 * "Not Now", and `viewWillLayoutSubviews` centres and places them. A star tap goes through
 * `choose`, which records the first rating, fills the stars and dismisses the sheet.
 */
#include "ui/ReviewSheetController.h"

#include <cerrno>

#include "foundation/Bundle.h"

#include "graphics/Font.h"
#include "graphics/SymbolCatalogue.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace ui {

namespace {

// The card is 52 + 40 + 12 + 44 = 148 points high, the 12 being the gap between the stars and the
// button.
constexpr double cardWidth = 270;
constexpr double titleHeight = 52;
constexpr double starSide = 40;
constexpr double buttonHeight = 44;
const gfx::Color starColor = gfx::Color::rgb(0, 0.48, 1);

// Held weakly, so a dismissed sheet is freed once nothing else holds it.
std::weak_ptr<ReviewSheetController>& shown() {
    static std::weak_ptr<ReviewSheetController> sheet;
    return sheet;
}

std::shared_ptr<ViewController> frontmostController() {
    auto top = Application::shared().rootViewController();
    // Follows the presentation chain to its end: root, then what it presents, and so on.
    while (top && top->presentedViewController()) {
        top = top->presentedViewController();
    }
    return top;
}

} // namespace

std::shared_ptr<ReviewSheetController> ReviewSheetController::presentOverFrontmost() {
    const auto presenter = frontmostController();
    if (visibleSheet() || !presenter) {
        return nullptr;
    }
    auto sheet = create(applicationName());
    // If the presenter refuses, nothing is recorded and a later call can try again.
    if (!presenter->present(sheet, true)) {
        return nullptr;
    }
    shown() = sheet;
    return sheet;
}

std::shared_ptr<ReviewSheetController> ReviewSheetController::visibleSheet() {
    auto sheet = shown().lock();
    // A sheet still held elsewhere after dismissal has no presenter, so it no longer counts as
    // visible.
    return sheet && sheet->presentingViewController() ? sheet : nullptr;
}

std::string ReviewSheetController::applicationName() {
    const auto info = foundation::Bundle::main()->infoDictionary();
    // The display name wins over the plain name; an empty or non-string value falls through to the
    // next key.
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        const auto found = info.find(key);
        if (found == info.end()) {
            continue;
        }
        if (const auto* name = found->second.asString(); name && !name->empty()) {
            return *name;
        }
    }
    // A GNU extension from <cerrno>: the program's file name without its directory.
    return program_invocation_short_name;
}

std::shared_ptr<ReviewSheetController> ReviewSheetController::create(std::string appName) {
    // Uses `new` because the constructor is protected, so `make_shared` cannot reach it.
    return std::shared_ptr<ReviewSheetController>(new ReviewSheetController(std::move(appName)));
}

ReviewSheetController::ReviewSheetController(std::string appName) : appName_(std::move(appName)) {
    setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
}

std::shared_ptr<View> ReviewSheetController::card() {
    loadViewIfNeeded();
    return card_;
}

std::shared_ptr<Button> ReviewSheetController::starButton(int index) {
    loadViewIfNeeded();
    return index >= 0 && index < starCount ? stars_[static_cast<std::size_t>(index)] : nullptr;
}

std::shared_ptr<Button> ReviewSheetController::notNowButton() {
    loadViewIfNeeded();
    return notNow_;
}

void ReviewSheetController::loadView() {
    auto root = makeRootView();
    root->setBackgroundColor(gfx::Color::white(0, 0.3));
    // The actions capture a weak pointer so the buttons the controller holds do not keep the
    // controller alive.
    std::weak_ptr<ReviewSheetController> weak = std::static_pointer_cast<ReviewSheetController>(shared_from_this());

    card_ = View::create();
    card_->setBackgroundColor(gfx::Color::white(0.97, 1));
    card_->setCornerRadius(14);
    root->addSubview(card_);

    title_ = Label::create();
    title_->setText(appName_);
    title_->setFont(gfx::Font::system(17, gfx::FontWeight::semibold));
    title_->setTextColor(gfx::Color::black());
    title_->setTextAlignment(gfx::TextAlignment::center);
    card_->addSubview(title_);

    for (int index = 0; index < starCount; ++index) {
        auto star = Button::create(ButtonType::custom);
        // Stored ratings run from 1 to 5, so the third star (index 2) gives 3.
        star->addAction(ControlEvent::touchUpInside, [weak, index](Control&) {
            if (auto self = weak.lock()) {
                self->choose(index + 1);
            }
        });
        card_->addSubview(star);
        stars_[static_cast<std::size_t>(index)] = std::move(star);
    }
    // Starts with every star outlined.
    showStars(0);

    notNow_ = Button::create(ButtonType::system);
    notNow_->setTitle("Not Now");
    notNow_->titleLabel()->setFont(gfx::Font::system(17));
    notNow_->addAction(ControlEvent::touchUpInside, [weak](Control&) {
        if (auto self = weak.lock()) {
            self->dismiss(true);
        }
    });
    card_->addSubview(notNow_);
    setView(root);
}

void ReviewSheetController::viewWillLayoutSubviews() {
    const auto bounds = view()->bounds();
    const double height = titleHeight + starSide + 12 + buttonHeight;
    card_->setFrame({{(bounds.width() - cardWidth) / 2, (bounds.height() - height) / 2}, {cardWidth, height}});
    title_->setFrame({{12, 0}, {cardWidth - 24, titleHeight}});
    // Five 40-point stars span 200 points, so the row starts at (270 - 200) / 2 = 35.
    const double rowLeft = (cardWidth - starCount * starSide) / 2;
    for (int index = 0; index < starCount; ++index) {
        stars_[static_cast<std::size_t>(index)]->setFrame({{rowLeft + index * starSide, titleHeight}, {starSide, starSide}});
    }
    notNow_->setFrame({{0, height - buttonHeight}, {cardWidth, buttonHeight}});
}

void ReviewSheetController::choose(int stars) {
    // Only the first tap counts; taps made while the dismissal runs are ignored.
    if (rating_) {
        return;
    }
    rating_ = stars;
    showStars(stars);
    dismiss(true);
}

void ReviewSheetController::showStars(int filled) {
    for (int index = 0; index < starCount; ++index) {
        // With `filled` = 3, indices 0 to 2 get "star.fill" and 3 to 4 get "star".
        const char* symbol = index < filled ? "star.fill" : "star";
        // If the symbol has no image, the button keeps its previous image.
        if (auto image = gfx::SymbolCatalogue::shared().image(symbol, 26, std::nullopt, starColor,
                                                              Screen::main().scale())) {
            stars_[static_cast<std::size_t>(index)]->setImage(*image);
        }
    }
}

} // namespace ui
