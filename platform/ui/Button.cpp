/*
 * Resolves a button's title, title colour and image for its current control state and pushes them
 * into the label and image view it owns. Every setter stores into a map keyed by the raw control
 * state, then calls contentDidChange, which refreshes the appearance, invalidates the intrinsic
 * size and requests layout. State and tint changes only refresh the appearance. The current*
 * getters fall back from the exact state to normal, then to the type's default. Layout centres
 * image and title as one group inside the content insets.
 */
#include "ui/Button.h"

#include <algorithm>
#include <cmath>

#include "graphics/ImageContext.h"
#include "ui/Appearance.h"
#include "ui/TapGestureRecognizer.h"

namespace ui {

namespace {

// A pressed custom button shows its image a third darker, keeping its transparency.
gfx::Image darkened(const gfx::Image& image) {
    // An empty image is returned unchanged, so no drawing context of empty size is made.
    if (image.isEmpty()) {
        return image;
    }
    gfx::ImageContext context(image.size(), {.scale = image.scale()});
    const gfx::Rect frame{{0, 0}, image.size()};
    context.canvas().drawImage(image, frame);
    // The black overlay is drawn in its own group so that the image mask applies only to the
    // overlay, not to the image drawn beneath it.
    context.canvas().beginGroup();
    context.canvas().fillRect(frame, gfx::Color::black().withAlphaComponent(1.0 / 3.0));
    context.canvas().endGroupMaskedBy(image, frame);
    return context.image();
}

// The alpha of a system button's content while it is pressed.
constexpr double systemHighlightAlpha = 0.2;

} // namespace

std::shared_ptr<Button> Button::create(ButtonType type, const gfx::Rect& frame) {
    // Built with `new` because the constructor is protected, which std::make_shared cannot reach.
    std::shared_ptr<Button> button(new Button(type));
    button->finishCreating(frame);
    return button;
}

void Button::finishCreating(const gfx::Rect& frame) {
    setFrame(frame);
    addSubview(imageView_);
    addSubview(titleLabel_);
    // Appearance-proxy values are applied last, so anything the proxy sets replaces the defaults
    // just shown.
    updateAppearance();
    Appearance<Button>::apply(*this);
}

Button::Button(ButtonType type) : type_(type), imageView_(ImageView::create()), titleLabel_(Label::create()) {
    titleLabel_->setFont(gfx::Font::system(15.0));
    titleLabel_->setTextAlignment(gfx::TextAlignment::center);
    if (type_ == ButtonType::system) {
        // Template rendering lets a system button's image take its tint colour.
        imageView_->setRenderingMode(ImageRenderingMode::alwaysTemplate);
    }
}

template <class Value>
std::optional<Value> Button::lookup(const std::map<std::uint32_t, Value>& values, ControlState state) {
    // Only the exact state matches: a value stored for `selected` is not found for `highlighted |
    // selected`. Falling back to normal is left to the current* getters.
    if (auto found = values.find(state.rawValue()); found != values.end()) {
        return found->second;
    }
    return std::nullopt;
}

template <class Value>
void Button::store(std::map<std::uint32_t, Value>& values, std::optional<Value> value, ControlState state) {
    // A null value erases the entry, so that state falls back to normal again. The appearance is
    // refreshed even when the stored value is unchanged.
    if (value) {
        values[state.rawValue()] = std::move(*value);
    } else {
        values.erase(state.rawValue());
    }
    contentDidChange();
}

std::optional<std::string> Button::title(ControlState state) const {
    return lookup(titles_, state);
}
void Button::setTitle(std::optional<std::string> title, ControlState state) {
    store(titles_, std::move(title), state);
}
std::optional<gfx::Color> Button::titleColor(ControlState state) const {
    return lookup(titleColors_, state);
}
void Button::setTitleColor(std::optional<gfx::Color> color, ControlState state) {
    store(titleColors_, color, state);
}
std::optional<gfx::Image> Button::image(ControlState state) const {
    return lookup(images_, state);
}
void Button::setImage(std::optional<gfx::Image> image, ControlState state) {
    store(images_, std::move(image), state);
}

std::string Button::currentTitle() const {
    // Example: with titles only for normal and for selected, the state `highlighted | selected`
    // shows the normal title. With no normal title either, it shows an empty string.
    return lookup(titles_, state()).value_or(lookup(titles_, ControlState::normal()).value_or(""));
}

gfx::Color Button::currentTitleColor() const {
    if (auto exact = lookup(titleColors_, state())) {
        return *exact;
    }
    // System buttons default to the tint colour and custom buttons to white.
    const gfx::Color base = lookup(titleColors_, ControlState::normal())
                                .value_or(type_ == ButtonType::system ? tintColor() : gfx::Color::white());
    // The grey applies only when no colour is set for the exact disabled state. It keeps the base
    // colour's alpha: a normal colour at alpha 0.5 gives grey at 0.5.
    if (type_ == ButtonType::system && !isEnabled()) {
        return gfx::Color::rgb(0.6, 0.6, 0.6, base.alphaComponent());
    }
    return base;
}

gfx::Image Button::currentImage() const {
    if (auto exact = lookup(images_, state())) {
        return *exact;
    }
    const gfx::Image base = lookup(images_, ControlState::normal()).value_or(gfx::Image{});
    // Darkening happens only when no image is stored for the exact current state. A custom button
    // that is highlighted and selected, with only a normal image, shows that image darkened.
    if (type_ == ButtonType::custom && isHighlighted() && adjustsImageWhenHighlighted_) {
        return darkened(base);
    }
    return base;
}

void Button::setAdjustsImageWhenHighlighted(bool adjusts) {
    assignProperty(adjustsImageWhenHighlighted_, adjusts, Invalidation::none, [this] { updateAppearance(); });
}

void Button::setContentEdgeInsets(const gfx::EdgeInsets& insets) {
    // Insets change both the size and the layout, so this goes through contentDidChange rather
    // than only refreshing the appearance.
    assignProperty(contentInsets_, insets, Invalidation::none, [this] { contentDidChange(); });
}

void Button::contentDidChange() {
    updateAppearance();
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void Button::stateDidChange() {
    Control::stateDidChange();
    // Runs after the base marks the view for redrawing, so the per-state values are chosen again
    // for the new state.
    updateAppearance();
}

void Button::tintColorDidChange() {
    // A system button's default title colour is the tint colour, so a tint change can change what
    // the label shows.
    updateAppearance();
}

void Button::updateAppearance() {
    const std::string title = currentTitle();
    // Layout is requested only when the text or the image size changes; colour and alpha changes
    // do not move anything.
    if (title != titleLabel_->text()) {
        titleLabel_->setText(title);
        setNeedsLayout();
    }
    titleLabel_->setTextColor(currentTitleColor());
    const gfx::Image image = currentImage();
    if (image.size() != imageView_->image().size()) {
        setNeedsLayout();
    }
    imageView_->setImage(image);
    const bool dimmed = type_ == ButtonType::system && isHighlighted();
    titleLabel_->setAlpha(dimmed ? systemHighlightAlpha : 1.0);
    imageView_->setAlpha(dimmed ? systemHighlightAlpha : 1.0);
}

gfx::Size Button::contentSize(double maxTitleWidth) const {
    const gfx::Size image = imageView_->image().isEmpty() ? gfx::Size{} : imageView_->image().size();
    const gfx::Size title =
        titleLabel_->text().empty() ? gfx::Size{} : titleLabel_->sizeThatFits({maxTitleWidth, 0});
    // Image and title sit side by side: widths add, and the taller of the two sets the height. An
    // empty part counts as zero.
    return {image.width + title.width, std::max(image.height, title.height)};
}

std::optional<gfx::Size> Button::intrinsicContentSize() const {
    if (imageView_->image().isEmpty() && titleLabel_->text().empty()) {
        return std::nullopt;
    }
    return sizeThatFits({});
}

gfx::Size Button::sizeThatFits(gfx::Size /*size*/) const {
    // The proposed size is ignored. Example: content 40.3 × 18 with insets of 4 on every side
    // gives ceil(48.3) × ceil(26) = 49 × 26.
    const gfx::Size content = contentSize(0.0);
    return {std::ceil(content.width + contentInsets_.left + contentInsets_.right),
            std::ceil(content.height + contentInsets_.top + contentInsets_.bottom)};
}

void Button::layoutSubviews() {
    const gfx::Rect area = bounds().insetBy(contentInsets_);
    gfx::Size image = imageView_->image().isEmpty() ? gfx::Size{} : imageView_->image().size();
    // An image larger than the content area is shrunk into it (its content mode decides how it fits).
    image = {std::min(image.width, std::max(area.width(), 0.0)),
             std::min(image.height, std::max(area.height(), 0.0))};
    const double titleRoom = std::max(area.width() - image.width, 0.0);
    // Clamped below because the label may report a width wider than the room it was given.
    gfx::Size title = titleLabel_->text().empty() ? gfx::Size{} : titleLabel_->sizeThatFits({titleRoom, 0});
    title.width = std::min(title.width, titleRoom);
    // Example: bounds 100 × 40, no insets, a 20 × 20 image and a title 50 wide. The title room is
    // 80, so left = (100 − 20 − 50) / 2 = 15; the image starts at x 15 and the title at x 35.
    const double left = area.minX() + (area.width() - image.width - title.width) / 2.0;
    imageView_->setFrame({left, area.midY() - image.height / 2.0, image.width, image.height});
    titleLabel_->setFrame({left + image.width, area.midY() - title.height / 2.0, title.width, title.height});
}

bool Button::claimsGesture(const GestureRecognizer& recognizer) const {
    // Any TapGestureRecognizer or subclass of it is claimed; other recognizer kinds are not.
    return dynamic_cast<const TapGestureRecognizer*>(&recognizer) != nullptr;
}

} // namespace ui
