/*
 * Draws a bar's background and edge hairline and lays out its items' views in a row. Subclasses
 * build the bar with `setUpBar`, react to item changes through `itemsDidChange` by calling
 * `showItems` to sync the subviews, and in layout call `placeRow` or `placeRowFromTrailing`. Both
 * of those size each item with `widthOf` and position its view with `place`. Style and
 * translucency changes recolour the background and hairline at once, while a new
 * `backgroundExtension` only marks layout as needed.
 */
#include "ui/BarView.h"

#include <algorithm>
#include <cmath>

#include "ui/BarButtonItem.h"

namespace ui {

namespace {

constexpr double hairlineThickness = 0.5;

bool isFlexible(const BarButtonItem& item) {
    return item.systemItem() == BarButtonSystemItem::flexibleSpace;
}

/// Neighbouring items that both show a view keep the item spacing between them; spaces are gaps already.
bool spaced(const std::vector<std::shared_ptr<BarButtonItem>>& items, std::size_t index) {
    // Between two buttons there are 8 points; in [button, flexible space, button] neither
    // neighbouring pair gets any.
    return index > 0 && !items[index - 1]->isSpace() && !items[index]->isSpace();
}

gfx::Size naturalSize(const View& view) {
    // A view that already has a size keeps it; otherwise its intrinsic size is used, or failing
    // that what it asks for given a zero size.
    if (view.bounds().size != gfx::Size{}) {
        return view.bounds().size;
    }
    return view.intrinsicContentSize().value_or(view.sizeThatFits({}));
}

} // namespace

BarView::BarView(OuterEdge outerEdge)
    : outerEdge_(outerEdge), background_(View::create()), hairline_(View::create()) {}

void BarView::setUpBar() {
    background_->setUserInteractionEnabled(false);
    hairline_->setUserInteractionEnabled(false);
    addSubview(background_);
    addSubview(hairline_);
    applyStyle();
}

void BarView::setBarStyle(BarStyle style) {
    // Besides recolouring, the subclass is asked to show its items again after the style changes.
    assignProperty(style_, style, Invalidation::none, [this] {
        applyStyle();
        itemsDidChange();
    });
}

void BarView::setTranslucent(bool translucent) {
    assignProperty(translucent_, translucent, Invalidation::none, [this] { applyStyle(); });
}

gfx::Color BarView::barColor() const {
    // A translucent black bar is 0.8 opaque and a standard one 0.82; an opaque bar is fully opaque
    // in either style.
    const double alpha = translucent_ ? (style_ == BarStyle::black ? 0.8 : 0.82) : 1.0;
    return style_ == BarStyle::black ? gfx::Color::rgb(0, 0, 0, alpha) : gfx::Color::rgb(0.97, 0.97, 0.97, alpha);
}

gfx::Color BarView::titleColor() const {
    return style_ == BarStyle::black ? gfx::Color::white() : gfx::Color::black();
}

void BarView::applyStyle() {
    background_->setBackgroundColor(barColor());
    // The hairline is faint white on a black bar and 30% black on a standard one.
    hairline_->setBackgroundColor(style_ == BarStyle::black ? gfx::Color::rgb(1, 1, 1, 0.15)
                                                            : gfx::Color::rgb(0, 0, 0, 0.3));
}

void BarView::setBackgroundExtension(double points) {
    assignProperty(extension_, points, Invalidation::layout);
}

gfx::Size BarView::sizeThatFits(gfx::Size size) const {
    return {size.width, barHeight};
}

void BarView::barItemDidChange(Passkey<BarButtonItem>, BarButtonItem& /*item*/) {
    // The subclass may need other views (a custom view could have been swapped) and every width
    // must be measured again.
    itemsDidChange();
    setNeedsLayout();
}

void BarView::layoutSubviews() {
    const double width = bounds().width();
    const double height = bounds().height();
    // A top bar's background grows upward past y = 0 and its hairline sits just under the strip:
    // with height 44 and extension 47 the background runs from -47 to 44. A bottom bar grows
    // downward and its hairline sits just above.
    if (outerEdge_ == OuterEdge::top) {
        background_->setFrame({0, -extension_, width, height + extension_});
        hairline_->setFrame({0, height, width, hairlineThickness});
    } else {
        background_->setFrame({0, 0, width, height + extension_});
        hairline_->setFrame({0, -hairlineThickness, width, hairlineThickness});
    }
}

void BarView::showItems(const std::vector<std::shared_ptr<BarButtonItem>>& items) {
    std::vector<std::shared_ptr<View>> wanted;
    for (const auto& item : items) {
        // Every item learns of this bar, spaces included, though only items with a view join
        // `wanted`.
        item->setHost({}, std::static_pointer_cast<BarView>(shared_from_this()));
        if (auto view = item->view()) {
            wanted.push_back(std::move(view));
        }
    }
    for (const auto& view : itemViews_) {
        // Only views still inside this bar are removed; one that has since moved to another bar is
        // left alone.
        if (std::ranges::find(wanted, view) == wanted.end() && view->superview().get() == this) {
            view->removeFromSuperview();
        }
    }
    for (const auto& view : wanted) {
        if (view->superview().get() != this) {
            // Added after the background and hairline from `setUpBar`, so the items draw over
            // them.
            addSubview(view);
        }
    }
    itemViews_ = std::move(wanted);
    setNeedsLayout();
}

double BarView::widthOf(const BarButtonItem& item) {
    if (item.isSpace()) {
        // A negative fixed-space width counts as 0.
        return isFlexible(item) ? 0.0 : std::max(0.0, item.width());
    }
    const auto view = item.view();
    if (!view) {
        return 0.0;
    }
    if (item.customView()) {
        return naturalSize(*view).width;
    }
    // Buttons are measured and rounded up to whole points: 37.2 becomes 38.
    return std::ceil(view->sizeThatFits({}).width);
}

void BarView::place(BarButtonItem& item, double x, double width) {
    const auto view = item.view();
    if (!view) {
        return;
    }
    const double midY = bounds().height() / 2;
    if (item.customView()) {
        // A custom view keeps its size (its constraints may set it); only its position is the bar's.
        const gfx::Size size = naturalSize(*view);
        if (view->bounds().size != size) {
            view->setBounds({view->bounds().origin, size});
        }
        view->setCenter({x + width / 2, midY});
    } else {
        // A button fills its slot across the strip's full height.
        view->setFrame({x, 0, width, bounds().height()});
    }
}

// The first pass adds up every fixed width and spacing; the second places items, giving each
// flexible space an equal part of what remains. With minX 16, maxX 359, fixed 100 and two flexible
// spaces, each gets (343 - 100) / 2 = 121.5. When the fixed widths overflow, flexible spaces get 0
// and the row runs past maxX.
double BarView::placeRow(const std::vector<std::shared_ptr<BarButtonItem>>& items, double minX, double maxX) {
    double fixed = 0.0;
    int flexible = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        fixed += widthOf(*items[i]) + (spaced(items, i) ? itemSpacing : 0.0);
        flexible += isFlexible(*items[i]) ? 1 : 0;
    }
    const double share = flexible > 0 ? std::max(0.0, maxX - minX - fixed) / flexible : 0.0;
    double x = minX;
    for (std::size_t i = 0; i < items.size(); ++i) {
        x += spaced(items, i) ? itemSpacing : 0.0;
        const double width = isFlexible(*items[i]) ? share : widthOf(*items[i]);
        place(*items[i], x, width);
        x += width;
    }
    return x;
}

double BarView::placeRowFromTrailing(const std::vector<std::shared_ptr<BarButtonItem>>& items, double maxX) {
    double x = maxX;
    // Walks from the outer edge inward; a flexible space here is 0 wide, and spacing falls between
    // items just as in `placeRow`.
    for (std::size_t i = 0; i < items.size(); ++i) {
        x -= spaced(items, i) ? itemSpacing : 0.0;
        const double width = widthOf(*items[i]);
        x -= width;
        place(*items[i], x, width);
    }
    return x;
}

} // namespace ui
