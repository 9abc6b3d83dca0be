/*
 * Lays list rows out top to bottom and builds the backgrounds and separators behind them.
 * layoutRows walks the children once. Deferred rows get an estimated height and are asked for when
 * they near the window. Sections are recursed into with inherited traits, the shared estimates and
 * a window shifted into their own space. Plain rows are placed inside their insets. In a placing
 * pass it records each height into the estimates and hands the rows and decorations to setRows,
 * whose stored rows hitTest and rowBelow read later.
 */
#include "declarative/ListRowsView.h"

#include <algorithm>

#include "declarative/ButtonView.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewSearch.h"

namespace declarative::detail {

namespace {

gfx::Color defaultRowBackground(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? gfx::Color::black() : gfx::Color::white();
}

gfx::Color separatorColor(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? gfx::Color::rgb(0.33, 0.33, 0.35, 0.6)
                                       : gfx::Color::rgb(0.24, 0.24, 0.26, 0.29);
}

// A row's background and separator, or none when both are invisible.
std::shared_ptr<ui::View> decoration(const gfx::Rect& row, gfx::Color background, bool separator,
                                     double separatorInset, ColorScheme scheme) {
    // Nothing is made when the background is fully transparent and there is no separator, so no
    // empty view is added.
    if (background.alphaComponent() <= 0.0 && !separator) {
        return nullptr;
    }
    auto view = ui::View::create(row);
    // The decoration takes no touches, so they reach the row content and its button.
    view->setUserInteractionEnabled(false);
    if (background.alphaComponent() > 0.0) {
        view->setBackgroundColor(background);
    }
    if (separator) {
        // The half-point line runs along the bottom edge from the inset to the right edge. For
        // example, a row 375 wide with a 16 inset gives a line at x 16, 359 wide.
        auto line = ui::View::create({separatorInset, row.height() - 0.5, row.width() - separatorInset, 0.5});
        line->setBackgroundColor(separatorColor(scheme));
        view->addSubview(line);
    }
    return view;
}

} // namespace

std::shared_ptr<ListRowsView> ListRowsView::create() {
    return std::shared_ptr<ListRowsView>(new ListRowsView());
}

ListRowsView* ListRowsView::containerOf(const LayoutContext& context) {
    return dynamic_cast<ListRowsView*>(context.containerView());
}

// A row's own recorded height wins. Otherwise the mean of its type is used (a total of 300 over 5
// rows gives 60), and 44 before any row of that type is measured.
double ListRowsView::estimatedHeight(const LayoutChild& row) const {
    if (const auto height = row.rowHeight()) {
        return *height;
    }
    const auto found = estimates_->find(row.rowType());
    return found == estimates_->end() || found->second.rows == 0.0 ? minimumRowHeight
                                                                   : found->second.total / found->second.rows;
}

void ListRowsView::recordHeight(const LayoutChild& row, double height) {
    Estimate& estimate = (*estimates_)[row.rowType()];
    // recordRowHeight returns the height recorded before, if any. A remeasured row only adjusts
    // the total by the difference: 50 then 60 adds 10 and the row count stays at 1.
    if (const auto before = row.recordRowHeight(height)) {
        estimate.total += height - *before;
    } else {
        estimate.total += height;
        estimate.rows += 1.0;
    }
}

double ListRowsView::layoutRows(double width, const LayoutContext& context, bool firstIsHeader, bool place,
                                ListRowsView* view) {
    const auto& children = context.children();
    const ColorScheme scheme = context.environment().colorScheme;
    // Only a placing pass shows and puts rows away, from the window the list gave for it.
    const bool arranging = place && view != nullptr && context.isPlacing();
    // Without a window nothing is asked to be shown or put away.
    const bool windowed = arranging && view->window_.has_value();
    const Window window = windowed ? *view->window_ : Window{};
    std::vector<Row> rows;
    std::vector<std::shared_ptr<ui::View>> decorations;
    double y = 0.0;
    for (std::size_t index = 0; index < children.size(); ++index) {
        const LayoutChild& child = children[index];
        if (child.isDeferred()) {
            // Without a rows view there are no estimates, so a deferred row counts as 44.
            const double height = view != nullptr ? view->estimatedHeight(child) : minimumRowHeight;
            // A row is asked for when any part of it overlaps the show range. For example, a row
            // at y 100 and 44 high with showTop at 120 reaches 144, so it is shown.
            if (windowed && y + height >= window.showTop && y <= window.showBottom) {
                child.requestShown();
            }
            y += height;
            continue;
        }
        if (isSection(child.primitive())) {
            auto* section = dynamic_cast<ListRowsView*>(&child.view());
            if (section != nullptr && view != nullptr) {
                ViewTraits traits = child.traits();
                traits.fillFrom(view->inheritedTraits_);
                section->setInheritedTraits(traits);
                section->setEstimates(view->estimates_);
                // shifted(-y) moves the window into the section's own space. A section at y 500
                // with showTop 400 gets showTop -100.
                section->setWindow(view->window_ ? std::optional(view->window_->shifted(-y)) : std::nullopt);
            }
            // A section takes the full width, with no row insets and no minimum height.
            const double height = child.sizeThatFits({width, std::nullopt}).height;
            if (place) {
                child.place({0, y, width, height});
            }
            if (arranging && section != nullptr) {
                // A section's entry holds only a weak link to its rows view, which rowBelow
                // searches.
                rows.push_back({{0, y, width, height},
                                {},
                                {},
                                std::static_pointer_cast<ListRowsView>(section->shared_from_this())});
            }
            y += height;
            continue;
        }
        const bool header = firstIsHeader && index == 0;
        ViewTraits traits = child.traits();
        if (view != nullptr) {
            traits.fillFrom(view->inheritedTraits_); // what a row leaves unset comes from its section
        }
        const gfx::EdgeInsets insets = traits.listRowInsets.value_or(defaultRowInsets);
        const double contentWidth = std::max(0.0, width - insets.left - insets.right);
        const gfx::Size size = child.sizeThatFits({contentWidth, std::nullopt});
        // A header has no minimum height. Content 20 high with insets of 11 and 11 gives 42,
        // raised to 44 for a normal row.
        const double height =
            std::max(header ? 0.0 : minimumRowHeight, size.height + insets.top + insets.bottom);
        const gfx::Rect rowFrame{0, y, width, height};
        if (place) {
            // Content is centred vertically in the space between the insets. With height 44,
            // insets 11 and 11 and content 20, top = 11 + (44 - 22 - 20) / 2 = 12.
            const double top = insets.top + (height - insets.top - insets.bottom - size.height) / 2;
            child.place({insets.left, y + top, std::min(size.width, contentWidth), size.height});
        }
        if (arranging) {
            view->recordHeight(child, height);
            // A row is put away only when it lies wholly outside the keep range.
            if (windowed && (y + height < window.keepTop || y > window.keepBottom)) {
                child.requestPutAway();
            }
        }
        if (arranging && !header) {
            // A row is last in its section when it is the last child or when the next child is a
            // non-deferred section. A deferred next child does not count as a section here.
            const bool lastInSection =
                index + 1 == children.size() ||
                (!children[index + 1].isDeferred() && isSection(children[index + 1].primitive()));
            const Visibility separator = lastInSection
                                             ? traits.listSectionSeparator.value_or(Visibility::automatic)
                                             : traits.listRowSeparator.value_or(Visibility::automatic);
            const gfx::Color background = traits.listRowBackground.value_or(defaultRowBackground(scheme));
            if (auto decor =
                    decoration(rowFrame, background, separator != Visibility::hidden, insets.left, scheme)) {
                decorations.push_back(std::move(decor));
            }
            const auto content = child.view().shared_from_this();
            // Each row keeps the first ButtonView in its content's subtree, for row-wide taps.
            rows.push_back({rowFrame, ui::firstInSubtree<ButtonView>(content), content, {}});
        }
        y += height;
    }
    if (arranging) {
        view->setRows(std::move(rows), std::move(decorations));
    }
    return y;
}

std::shared_ptr<ui::View> ListRowsView::rowBelow(double y) const {
    for (const auto& row : rows_) {
        // Rows ending at or above y are skipped. A section is searched in its own space by
        // subtracting its top, and if it has no row below y the scan goes on.
        if (row.frame.maxY() <= y) {
            continue;
        }
        if (const auto section = row.section.lock()) {
            if (auto found = section->rowBelow(y - row.frame.minY())) {
                return found;
            }
        } else if (auto content = row.content.lock()) {
            return content;
        }
    }
    return nullptr;
}

void ListRowsView::setRows(std::vector<Row> rows, std::vector<std::shared_ptr<ui::View>> decorations) {
    // Old decorations are removed and the new ones inserted at indexes 0 and up, so they stay
    // behind the row contents without animating.
    ui::performWithoutAnimation([&] {
        for (const auto& old : decorations_) {
            old->removeFromSuperview();
        }
        decorations_ = std::move(decorations);
        for (std::size_t index = 0; index < decorations_.size(); ++index) {
            insertSubview(decorations_[index], index);
        }
    });
    rows_ = std::move(rows);
    const auto self = std::static_pointer_cast<ui::View>(shared_from_this());
    // Each button is told its row's frame in this view.
    for (const auto& row : rows_) {
        if (const auto button = row.button.lock()) {
            button->setRowArea(self, row.frame);
        }
    }
}

std::shared_ptr<ui::View> ListRowsView::hitTest(gfx::Point point) {
    auto hit = ui::View::hitTest(point);
    // A touch that lands on a control stays with it. Otherwise the first row containing the point
    // whose button is enabled and visible takes the touch.
    if (hit == nullptr || dynamic_cast<ui::Control*>(hit.get()) != nullptr) {
        return hit;
    }
    for (const auto& row : rows_) {
        if (row.frame.contains(point)) {
            if (auto button = row.button.lock(); button && button->isEnabled() && !button->isHidden()) {
                return button;
            }
        }
    }
    return hit;
}

} // namespace declarative::detail
