#pragma once

#include <memory>
#include <vector>

#include "graphics/Color.h"
#include "ui/BarStyle.h"
#include "ui/Forward.h"
#include "ui/View.h"

namespace ui {

class BarButtonItem;

/// What the navigation bar and the toolbar share: the bar's look (style, translucency, a hairline along
/// the edge that faces the content) and the views of the bar button items they show.
///
/// The bar's frame is its 44 pt strip of items; its background may reach beyond the strip on the side of
/// the screen edge (under the status bar, under the home indicator) by `backgroundExtension` points, so
/// the bar looks continuous to the edge while its items stay inside the safe area. The bar owns the views
/// it shows; the items are owned by whoever set them. Main thread only.
class BarView : public View {
public:
    /// The height of a bar's strip of items, in points.
    static constexpr double barHeight = 44.0;
    /// Space between the bar's edges and its outermost items, and between neighbouring items.
    static constexpr double edgeMargin = 16.0;
    static constexpr double itemSpacing = 8.0;

    BarStyle barStyle() const { return style_; }
    void setBarStyle(BarStyle style);
    /// Translucent bars (the default) let the content show through their background.
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    /// The background's colour for the style and translucency.
    gfx::Color barColor() const;
    /// The colour of titles on this bar's style.
    gfx::Color titleColor() const;

    /// How far the background reaches past the bar's outer edge.
    double backgroundExtension() const { return extension_; }
    void setBackgroundExtension(double points);

    /// The background view (the bar's first subview) and the hairline between bar and content.
    const std::shared_ptr<View>& backgroundView() const { return background_; }
    const std::shared_ptr<View>& hairlineView() const { return hairline_; }

    /// From an item this bar shows: something about it changed.
    void barItemDidChange(Passkey<BarButtonItem>, BarButtonItem& item);

    gfx::Size sizeThatFits(gfx::Size size) const override;

protected:
    /// Which edge faces the screen's edge: the top for a navigation bar, the bottom for a toolbar.
    enum class OuterEdge { top, bottom };

    explicit BarView(OuterEdge outerEdge);

    /// Adds the background and the hairline; subclasses' `create` calls it first.
    void setUpBar();
    void layoutSubviews() override;
    /// The items' views should change: the subclass calls `showItems` with what it shows now.
    virtual void itemsDidChange() = 0;
    /// Makes the views of `items` (and only those) the bar's item views, each told it is shown here.
    void showItems(const std::vector<std::shared_ptr<BarButtonItem>>& items);
    /// The width an item takes in the bar (a flexible space: 0).
    static double widthOf(const BarButtonItem& item);
    /// Places `items` left to right from `minX`, spreading flexible spaces over what is left up to
    /// `maxX`; returns the right edge of the last one placed.
    double placeRow(const std::vector<std::shared_ptr<BarButtonItem>>& items, double minX, double maxX);
    /// Places `items` right to left from `maxX` (the first item outermost); returns the left edge.
    double placeRowFromTrailing(const std::vector<std::shared_ptr<BarButtonItem>>& items, double maxX);

private:
    void place(BarButtonItem& item, double x, double width);
    void applyStyle();

    OuterEdge outerEdge_;
    BarStyle style_ = BarStyle::standard;
    bool translucent_ = true;
    double extension_ = 0.0;
    std::shared_ptr<View> background_;
    std::shared_ptr<View> hairline_;
    std::vector<std::shared_ptr<View>> itemViews_;
};

} // namespace ui
