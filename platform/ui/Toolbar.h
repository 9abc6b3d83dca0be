#pragma once

#include <memory>
#include <vector>

#include "ui/Animated.h"
#include "ui/BarView.h"

namespace ui {

/// The bar along the bottom of a navigation controller: its bar button items in one row from the leading
/// margin, flexible spaces sharing equally what the other items leave, so that items separated by them
/// spread across the bar. The navigation controller shows its top controller's `toolbarItems` here.
/// Holds its items strongly; `Appearance<Toolbar>` defaults are applied on creation.
class Toolbar final : public BarView {
public:
    using Items = std::vector<std::shared_ptr<BarButtonItem>>;

    static std::shared_ptr<Toolbar> create(const gfx::Rect& frame = {});

    const Items& items() const { return items_; }
    /// `animated` is accepted; the bar shows the new items at once.
    void setItems(Items items, Animated animated = Animated::no);

protected:
    Toolbar() : BarView(OuterEdge::bottom) {}

    void layoutSubviews() override;
    void itemsDidChange() override { showItems(items_); }

private:
    Items items_;
};

} // namespace ui
