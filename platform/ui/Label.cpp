/*
 * Lays out and draws a label's text through gfx::TextLayout. Each setter goes through
 * assignProperty with the invalidation its property needs, and sizing and drawing each build a
 * fresh layout from the current text, font, alignment and line limit.
 */
#include "ui/Label.h"

#include <algorithm>
#include <cmath>

#include "ui/Appearance.h"
#include "ui/TextDrawing.h"

namespace ui {

std::shared_ptr<Label> Label::create(const gfx::Rect& frame) {
    std::shared_ptr<Label> label(new Label());
    label->setFrame(frame);
    Appearance<Label>::apply(*label);
    return label;
}

Label::Label() {
    setUserInteractionEnabled(false);
}

void Label::setText(std::string text) {
    assignProperty(text_, std::move(text), Invalidation::displayAndIntrinsicSize);
}

void Label::setFont(gfx::Font font) {
    assignProperty(font_, font, Invalidation::displayAndIntrinsicSize);
}

void Label::setTextColor(gfx::Color color) {
    assignProperty(textColor_, color, Invalidation::display);
}

void Label::setTextAlignment(gfx::TextAlignment alignment) {
    assignProperty(alignment_, alignment, Invalidation::display);
}

void Label::setNumberOfLines(int lines) {
    // Negative counts clamp to 0, which means as many lines as the text needs.
    lines = std::max(lines, 0);
    assignProperty(numberOfLines_, lines, Invalidation::displayAndIntrinsicSize);
}

void Label::setShadowColor(std::optional<gfx::Color> color) {
    assignProperty(shadowColor_, color, Invalidation::display);
}

void Label::setShadowOffset(gfx::Size offset) {
    assignProperty(shadowOffset_, offset, Invalidation::display);
}

std::shared_ptr<const gfx::TextLayout> Label::layout(std::optional<double> width) const {
    return gfx::TextLayout::make(
        text_,
        {.font = font_, .width = width, .alignment = alignment_, .lineLimit = width ? numberOfLines_ : 0});
}

std::shared_ptr<const gfx::TextLayout> Label::textLayout() const {
    return layout(bounds().width());
}

gfx::Size Label::sizeThatFits(gfx::Size size) const {
    if (text_.empty()) {
        return {};
    }
    std::optional<double> width;
    // A one-line label is laid out without a width so it never wraps; asked for 100 points, its
    // full one-line width is cut to 100 below.
    if (size.width > 0.0 && numberOfLines_ != 1) {
        width = size.width;
    }
    const auto laidOut = width || numberOfLines_ == 0 ? layout(width) : layout(std::nullopt);
    // One line with no width never wraps; cut it to the asked width only when it must fit one.
    gfx::Size fitted = laidOut->size();
    if (numberOfLines_ == 1 && size.width > 0.0) {
        fitted.width = std::min(fitted.width, size.width);
    }
    // Rounding up gives 40.2 points of text 41 points, never less than it needs.
    return {std::ceil(fitted.width), std::ceil(fitted.height)};
}

std::optional<gfx::Size> Label::intrinsicContentSize() const {
    if (text_.empty()) {
        return std::nullopt;
    }
    // One line measures unbounded (width 0); several wrap at the current bounds width.
    return sizeThatFits({numberOfLines_ == 1 ? 0.0 : bounds().width(), 0.0});
}

void Label::draw(gfx::Canvas& canvas, const gfx::Rect& /*rect*/) {
    if (text_.empty()) {
        return;
    }
    const gfx::Rect area = bounds();
    const auto laidOut = textLayout();
    // Centring the block vertically: 44-point bounds with 20-point text start it at minY + 12.
    const gfx::Point origin{area.minX(), area.minY() + (area.height() - laidOut->size().height) / 2.0};
    if (shadowColor_) {
        // The shadow is drawn first so the text covers it.
        drawText(canvas, *laidOut, {origin.x + shadowOffset_.width, origin.y + shadowOffset_.height},
                 *shadowColor_);
    }
    drawText(canvas, *laidOut, origin, textColor_);
}

} // namespace ui
