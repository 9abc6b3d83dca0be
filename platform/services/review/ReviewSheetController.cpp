/*
 * Builds the review card lazily: loadView creates the dimmed root, the card, the title, the star
 * buttons and "Not Now", and viewWillLayoutSubviews centres the card and places its controls. A
 * star tap calls choose with its 1-based count, which records the first rating, fills the stars up
 * to it and dismisses. The accessors load the view first, so they never hand out controls that
 * were not built yet.
 */
#include "services/review/ReviewSheetController.h"

#include "graphics/Font.h"
#include "graphics/SymbolCatalogue.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace review {

namespace {

constexpr double cardWidth = 270;
constexpr double titleHeight = 52;
constexpr double starSide = 40;
constexpr double buttonHeight = 44;
const gfx::Color starColor = gfx::Color::rgb(0, 0.48, 1);

} // namespace

// Owning the controller through a shared_ptr from the start is what lets loadView call
// shared_from_this for the weak captures.
std::shared_ptr<ReviewSheetController> ReviewSheetController::create(std::string appName) {
    return std::shared_ptr<ReviewSheetController>(new ReviewSheetController(std::move(appName)));
}

ReviewSheetController::ReviewSheetController(std::string appName) : appName_(std::move(appName)) {
    setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
}

std::shared_ptr<ui::View> ReviewSheetController::card() {
    loadViewIfNeeded();
    return card_;
}

std::shared_ptr<ui::Button> ReviewSheetController::starButton(int index) {
    loadViewIfNeeded();
    // Any index below 0, or at starCount and above, gives nullptr instead of reading past the
    // array.
    return index >= 0 && index < starCount ? stars_[static_cast<std::size_t>(index)] : nullptr;
}

std::shared_ptr<ui::Button> ReviewSheetController::notNowButton() {
    loadViewIfNeeded();
    return notNow_;
}

void ReviewSheetController::loadView() {
    auto root = makeRootView();
    root->setBackgroundColor(gfx::Color::white(0, 0.3));
    // The actions capture this weak pointer and hold no strong reference to the controller; once
    // it is destroyed, a tap does nothing.
    std::weak_ptr<ReviewSheetController> weak = std::static_pointer_cast<ReviewSheetController>(shared_from_this());

    card_ = ui::View::create();
    card_->setBackgroundColor(gfx::Color::white(0.97, 1));
    card_->setCornerRadius(14);
    root->addSubview(card_);

    title_ = ui::Label::create();
    title_->setText(appName_);
    title_->setFont(gfx::Font::system(17, gfx::FontWeight::semibold));
    title_->setTextColor(gfx::Color::black());
    title_->setTextAlignment(gfx::TextAlignment::center);
    card_->addSubview(title_);

    for (int index = 0; index < starCount; ++index) {
        auto star = ui::Button::create(ui::ButtonType::custom);
        // The tap reports index + 1, so the leftmost star is a rating of 1 and the rightmost a
        // rating of 5.
        star->addAction(ui::ControlEvent::touchUpInside, [weak, index](ui::Control&) {
            if (auto self = weak.lock()) {
                self->choose(index + 1);
            }
        });
        card_->addSubview(star);
        stars_[static_cast<std::size_t>(index)] = std::move(star);
    }
    showStars(0);

    notNow_ = ui::Button::create(ui::ButtonType::system);
    notNow_->setTitle("Not Now");
    notNow_->titleLabel()->setFont(gfx::Font::system(17));
    notNow_->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) {
            self->dismiss(true);
        }
    });
    card_->addSubview(notNow_);
    setView(root);
}

void ReviewSheetController::viewWillLayoutSubviews() {
    const auto bounds = view()->bounds();
    // 52 + 40 + 12 + 44 gives a 148-point card: the title, the star row, a 12-point gap, then the
    // button at y = 104.
    const double height = titleHeight + starSide + 12 + buttonHeight;
    card_->setFrame({{(bounds.width() - cardWidth) / 2, (bounds.height() - height) / 2}, {cardWidth, height}});
    title_->setFrame({{12, 0}, {cardWidth - 24, titleHeight}});
    // Five 40-point stars take 200 of the 270 points, so the row starts at 35 and ends at 235,
    // centred.
    const double rowLeft = (cardWidth - starCount * starSide) / 2;
    for (int index = 0; index < starCount; ++index) {
        stars_[static_cast<std::size_t>(index)]->setFrame({{rowLeft + index * starSide, titleHeight}, {starSide, starSide}});
    }
    notNow_->setFrame({{0, height - buttonHeight}, {cardWidth, buttonHeight}});
}

void ReviewSheetController::choose(int stars) {
    // Only the first tap counts; later taps, even on another star, leave the rating and the stars
    // as they are.
    if (rating_) {
        return;
    }
    rating_ = stars;
    showStars(stars);
    dismiss(true);
}

void ReviewSheetController::showStars(int filled) {
    for (int index = 0; index < starCount; ++index) {
        // Indices below filled get the solid glyph: filled 3 fills stars 0, 1 and 2. When the
        // catalogue gives no image, that button keeps its previous one.
        const char* symbol = index < filled ? "star.fill" : "star";
        if (auto image = gfx::SymbolCatalogue::shared().image(symbol, 26, std::nullopt, starColor,
                                                              ui::Screen::main().scale())) {
            stars_[static_cast<std::size_t>(index)]->setImage(*image);
        }
    }
}

} // namespace review
