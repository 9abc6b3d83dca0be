/*
 * Holds one controller's title and bar button items, and reports every change to the navigation
 * bar that currently shows it, through a weak link set by that bar.
 */
#include "ui/NavigationItem.h"

#include "ui/NavigationBar.h"

namespace ui {

namespace {
NavigationItem::Items single(std::shared_ptr<BarButtonItem> item) {
    // A null item becomes an empty list rather than a list holding null.
    return item ? NavigationItem::Items{std::move(item)} : NavigationItem::Items{};
}
} // namespace

std::shared_ptr<NavigationItem> NavigationItem::create(std::string title) {
    std::shared_ptr<NavigationItem> item(new NavigationItem());
    item->title_ = std::move(title);
    return item;
}

void NavigationItem::changed() {
    // Does nothing when no bar is set or the bar is gone.
    if (auto bar = bar_.lock()) {
        bar->navigationItemDidChange({}, *this);
    }
}

void NavigationItem::setTitle(std::string title) {
    // An unchanged title sends no notice. The bar button setters below always notify, even when
    // given the same items.
    if (title == title_) {
        return;
    }
    title_ = std::move(title);
    changed();
}

void NavigationItem::setLeftBarButtonItems(Items items, Animated /*animated*/) {
    left_ = std::move(items);
    changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, Animated animated) {
    setLeftBarButtonItems(single(std::move(item)), animated);
}

void NavigationItem::setRightBarButtonItems(Items items, Animated /*animated*/) {
    right_ = std::move(items);
    changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, Animated animated) {
    setRightBarButtonItems(single(std::move(item)), animated);
}

} // namespace ui
