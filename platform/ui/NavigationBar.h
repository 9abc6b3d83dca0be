#pragma once

#include <memory>
#include <vector>

#include "ui/Animated.h"
#include "ui/BarView.h"

namespace ui {

class Label;
class NavigationItem;

/// The bar along the top of a navigation controller: it shows the top item of its stack of navigation
/// items, with the title centred in the semibold 17 pt system font (white on the black style, black on the
/// standard one) and the item's bar button items at the leading and trailing ends. A title too wide for
/// the room between the items is moved aside and then truncated.
///
/// The navigation controller keeps the stack equal to its controllers' items. The bar holds the items
/// strongly and the views it shows; `Appearance<NavigationBar>` defaults are applied on creation.
class NavigationBar final : public BarView {
public:
    using Items = std::vector<std::shared_ptr<NavigationItem>>;

    static std::shared_ptr<NavigationBar> create(const gfx::Rect& frame = {});

    const Items& items() const { return items_; }
    /// `animated` is accepted; the bar shows the new top item at once.
    void setItems(Items items, Animated animated = Animated::no);
    std::shared_ptr<NavigationItem> topItem() const { return items_.empty() ? nullptr : items_.back(); }
    /// The item below the top one.
    std::shared_ptr<NavigationItem> backItem() const;

    /// The label showing the top item's title.
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }

    /// From an item of the stack: something about it changed.
    void navigationItemDidChange(Passkey<NavigationItem>, NavigationItem& item);

protected:
    NavigationBar();

    void layoutSubviews() override;
    void itemsDidChange() override;

private:
    void layoutTitle(double minX, double maxX);

    Items items_;
    std::shared_ptr<Label> titleLabel_;
};

} // namespace ui
