/*
 * Lays out a navigation bar from its stack of navigation items. The top item's left and right bar
 * button items become the bar's shown items, and its title fills a centred label. itemsDidChange
 * refreshes these and marks the layout needed. layoutSubviews places the left row from the leading
 * margin and the right row from the trailing margin, then fits the title into the space between
 * them.
 */
#include "ui/NavigationBar.h"

#include <algorithm>
#include <cmath>

#include "graphics/Font.h"
#include "ui/Appearance.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"

namespace ui {

namespace {
constexpr double titleFontSize = 17.0;
}

std::shared_ptr<NavigationBar> NavigationBar::create(const gfx::Rect& frame) {
    std::shared_ptr<NavigationBar> bar(new NavigationBar());
    bar->setFrame(frame);
    bar->setUpBar();
    // The title label is added before itemsDidChange, which sets the label's text and colour.
    bar->addSubview(bar->titleLabel_);
    bar->itemsDidChange();
    Appearance<NavigationBar>::apply(*bar);
    return bar;
}

NavigationBar::NavigationBar() : BarView(OuterEdge::top), titleLabel_(Label::create()) {
    titleLabel_->setFont(gfx::Font::system(titleFontSize, gfx::FontWeight::semibold));
    titleLabel_->setTextAlignment(gfx::TextAlignment::center);
}

std::shared_ptr<NavigationItem> NavigationBar::backItem() const {
    // Returns the item under the top one, or null when there are fewer than two items.
    return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

void NavigationBar::setItems(Items items, Animated /*animated*/) {
    items_ = std::move(items);
    auto self = std::static_pointer_cast<NavigationBar>(shared_from_this());
    for (const auto& item : items_) {
        // Each item gets a reference to this bar.
        item->setBar({}, self);
    }
    itemsDidChange();
}

void NavigationBar::navigationItemDidChange(Passkey<NavigationItem>, NavigationItem& item) {
    // Changes to items below the top one are not shown, so they are ignored here.
    if (topItem().get() == &item) {
        itemsDidChange();
    }
}

void NavigationBar::itemsDidChange() {
    const auto top = topItem();
    std::vector<std::shared_ptr<BarButtonItem>> shown;
    if (top) {
        shown = top->leftBarButtonItems();
        shown.insert(shown.end(), top->rightBarButtonItems().begin(), top->rightBarButtonItems().end());
    }
    showItems(shown);
    titleLabel_->setText(top ? top->title() : std::string{});
    titleLabel_->setTextColor(titleColor());
    setNeedsLayout();
}

void NavigationBar::layoutSubviews() {
    BarView::layoutSubviews();
    const auto top = topItem();
    double minX = edgeMargin;
    double maxX = bounds().width() - edgeMargin;
    if (top) {
        if (!top->leftBarButtonItems().empty()) {
            minX = placeRow(top->leftBarButtonItems(), minX, minX) + itemSpacing;
        }
        if (!top->rightBarButtonItems().empty()) {
            maxX = placeRowFromTrailing(top->rightBarButtonItems(), maxX) - itemSpacing;
        }
    }
    layoutTitle(minX, maxX);
}

void NavigationBar::layoutTitle(double minX, double maxX) {
    // Centred on the bar when it fits between the items; else as close to the centre as the items allow.
    const double room = std::max(0.0, maxX - minX);
    const gfx::Size natural = titleLabel_->sizeThatFits({});
    const double width = std::min(natural.width, room);
    const double centred = (bounds().width() - width) / 2;
    // Example: with width 375, minX 60, maxX 300 and a 100-point title, the centred x is 137.5,
    // which lies inside 60…200 and stays. With maxX 180 the upper limit becomes 80, and the title
    // moves to 80.
    const double x = std::clamp(centred, minX, std::max(minX, maxX - width));
    // The label is never taller than the bar and is centred vertically.
    const double height = std::min(natural.height, bounds().height());
    titleLabel_->setFrame({x, (bounds().height() - height) / 2, width, height});
}

} // namespace ui
