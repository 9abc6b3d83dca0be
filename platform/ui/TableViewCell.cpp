/*
 * Builds a table row whose labels, separator and selection background are created once and then
 * placed again on each layout pass. The selected, highlighted and selection-style setters all lead
 * to one rule for showing the grey background. The table drives the swipe through a passkey setter
 * that shifts only the content view. Layout reads the swipe offset and the style to place the
 * labels, and prepareForReuse resets that state before the cell is handed out again.
 */
#include "ui/TableViewCell.h"

#include <algorithm>

#include "ui/Appearance.h"

namespace ui {

namespace {

constexpr double labelInset = 15.0;
constexpr double separatorThickness = 0.5;

gfx::Color selectionGrey() { return gfx::Color::rgb(0.82, 0.82, 0.84); }

} // namespace

std::shared_ptr<TableViewCell> TableViewCell::create(TableViewCellStyle style, std::string reuseIdentifier) {
    // The constructor is protected, so the cell is made with new rather than make_shared; subviews
    // are added only once the cell is owned, and appearance defaults are then applied over them.
    std::shared_ptr<TableViewCell> cell(new TableViewCell(style, std::move(reuseIdentifier)));
    cell->setUpCell();
    Appearance<TableViewCell>::apply(*cell);
    return cell;
}

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::white());
    // Clipping hides whatever part of the content view a swipe pushes past the left edge.
    setClipsToBounds(true);
}

void TableViewCell::setUpCell() {
    selectedBackground_ = View::create();
    selectedBackground_->setBackgroundColor(selectionGrey());
    selectedBackground_->setHidden(true);
    addSubview(selectedBackground_);
    contentView_ = View::create();
    addSubview(contentView_);
    textLabel_ = Label::create();
    contentView_->addSubview(textLabel_);
    if (style_ != TableViewCellStyle::basic) {
        detailTextLabel_ = Label::create();
        // The subtitle detail uses 12 pt because it sits under the text; the value1 detail uses 17
        // pt because it sits beside it.
        detailTextLabel_->setFont(gfx::Font::system(style_ == TableViewCellStyle::subtitle ? 12.0 : 17.0));
        detailTextLabel_->setTextColor(gfx::Color::gray());
        contentView_->addSubview(detailTextLabel_);
    }
    separator_ = View::create();
    separator_->setBackgroundColor(separatorColor_);
    separator_->setUserInteractionEnabled(false);
    addSubview(separator_);
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
    assignProperty(selectionStyle_, style, Invalidation::none, [this] { updateSelectionBackground(); });
}

void TableViewCell::setSelected(bool selected, Animated /*animated*/) {
    assignProperty(selected_, selected, Invalidation::none, [this] { updateSelectionBackground(); });
}

void TableViewCell::setHighlighted(bool highlighted, Animated /*animated*/) {
    assignProperty(highlighted_, highlighted, Invalidation::none, [this] { updateSelectionBackground(); });
}

void TableViewCell::updateSelectionBackground() {
    // The grey shows only while the cell is selected or highlighted and the style is not none.
    selectedBackground_->setHidden(!(selected_ || highlighted_) || selectionStyle_ == TableViewCellSelectionStyle::none);
}

void TableViewCell::setSeparatorColor(gfx::Color color) {
    assignProperty(separatorColor_, color, Invalidation::none,
                   [this] { separator_->setBackgroundColor(separatorColor_); });
}

void TableViewCell::setSwipeOffset(Passkey<TableView>, double offset) {
    assignProperty(swipeOffset_, offset, Invalidation::layout);
}

void TableViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
    // Set directly, not through the setter, so the setNeedsLayout below is what moves the content
    // back to zero.
    swipeOffset_ = 0.0;
    setAlpha(1.0);
    setNeedsLayout();
}

void TableViewCell::layoutSubviews() {
    const gfx::Rect area = bounds();
    selectedBackground_->setFrame(area);
    // An offset of 82 puts the content at x = -82 and uncovers 82 points on the right; the
    // background does not move.
    contentView_->setFrame(area.offsetBy(-swipeOffset_, 0.0));
    // In a 320 by 44 cell the line sits at x 15, y 43.5, and is 305 wide and 0.5 thick.
    separator_->setFrame({area.minX() + labelInset, area.maxY() - separatorThickness,
                          std::max(area.width() - labelInset, 0.0), separatorThickness});
    layoutLabels(contentView_->bounds());
}

void TableViewCell::layoutLabels(const gfx::Rect& area) {
    const gfx::Rect inner = area.insetBy(labelInset, 0.0);
    const gfx::Size text = textLabel_->sizeThatFits(inner.size);
    if (!detailTextLabel_) {
        textLabel_->setFrame({inner.minX(), area.midY() - text.height / 2.0, inner.width(), text.height});
        return;
    }
    const gfx::Size detail = detailTextLabel_->sizeThatFits(inner.size);
    if (style_ == TableViewCellStyle::subtitle) {
        // With a text 20 high and a detail 15 high, centred on midY 22, the text starts at 4.5 and
        // the detail at 24.5.
        const double top = area.midY() - (text.height + detail.height) / 2.0;
        textLabel_->setFrame({inner.minX(), top, inner.width(), text.height});
        detailTextLabel_->setFrame({inner.minX(), top + text.height, inner.width(), detail.height});
        return;
    }
    // With inner running from 15 to 305 and a detail 60 wide, the detail starts at x 245 and the
    // text gets 290 - 60 - 8 = 222 points; max keeps that width from going negative.
    const double detailWidth = std::min(detail.width, inner.width());
    detailTextLabel_->setFrame({inner.maxX() - detailWidth, area.midY() - detail.height / 2.0, detailWidth, detail.height});
    textLabel_->setFrame({inner.minX(), area.midY() - text.height / 2.0,
                          std::max(inner.width() - detailWidth - 8.0, 0.0), text.height});
}

} // namespace ui
