/*
 * Builds a section title bar: a 13 pt dark grey label added as the only subview, kept vertically
 * centred inside a 15-point horizontal inset, over a background recomputed whenever the tint
 * changes.
 */
#include "ui/TableViewHeaderFooterView.h"

#include "ui/Appearance.h"

namespace ui {

std::shared_ptr<TableViewHeaderFooterView> TableViewHeaderFooterView::create() {
    std::shared_ptr<TableViewHeaderFooterView> view(new TableViewHeaderFooterView());
    view->textLabel_ = Label::create();
    view->textLabel_->setFont(gfx::Font::system(13.0));
    view->textLabel_->setTextColor(gfx::Color::darkGray());
    view->addSubview(view->textLabel_);
    // Sets the background before the appearance defaults are applied, so the bar has a colour even
    // when no appearance is registered.
    view->updateBackground();
    Appearance<TableViewHeaderFooterView>::apply(*view);
    return view;
}

TableViewHeaderFooterView::TableViewHeaderFooterView() = default;

void TableViewHeaderFooterView::layoutSubviews() {
    const gfx::Rect area = bounds().insetBy(15.0, 0.0);
    const double height = textLabel_->sizeThatFits(area.size).height;
    // The label keeps its fitting height and is centred on the bar's midline; with a 28-point bar
    // and a 16-point label, y = 14 − 8 = 6.
    textLabel_->setFrame({area.minX(), area.midY() - height / 2.0, area.width(), height});
}

// Each tint change, set on this view or inherited, recomputes the background, since
// `updateBackground` decides between the own tint and grey.
void TableViewHeaderFooterView::tintColorDidChange() { updateBackground(); }

// Section bars take the tint as their colour; an inherited tint does not count.
void TableViewHeaderFooterView::updateBackground() {
    setBackgroundColor(hasOwnTintColor() ? tintColor() : gfx::Color::rgb(0.97, 0.97, 0.97));
}

} // namespace ui
