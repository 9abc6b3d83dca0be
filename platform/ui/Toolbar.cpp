/*
 * Lays out a bottom bar's items in one row between the edge margins, with drawing and placement
 * left to `BarView`.
 */
#include "ui/Toolbar.h"

#include "ui/Appearance.h"

namespace ui {

std::shared_ptr<Toolbar> Toolbar::create(const gfx::Rect& frame) {
    std::shared_ptr<Toolbar> bar(new Toolbar());
    bar->setFrame(frame);
    bar->setUpBar();
    Appearance<Toolbar>::apply(*bar);
    return bar;
}

void Toolbar::setItems(Items items, Animated /*animated*/) {
    items_ = std::move(items);
    // The new items are shown at once, through `itemsDidChange` handing them to `showItems`.
    itemsDidChange();
}

void Toolbar::layoutSubviews() {
    BarView::layoutSubviews();
    // The base layout runs first, then the items are placed between both edge margins.
    placeRow(items_, edgeMargin, bounds().width() - edgeMargin);
}

} // namespace ui
