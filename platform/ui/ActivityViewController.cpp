/*
 * Builds and runs the share sheet. The constructor keeps the non-null item sources and caches each
 * one's placeholder; those placeholders and the exclusion list decide which activities are
 * offered. Loading the view makes a full-size backdrop button, a rounded panel with a subject
 * label and close button, and one cell per offered activity, and changing the exclusions after
 * loading rebuilds the cells. A cell tap calls chooseActivity, which gathers each source's item,
 * performs the activity and finishes, while the close button and backdrop call cancel. The
 * finished_ flag lets only the first of these through, and finish dismisses before reporting when
 * the sheet is presented.
 */
#include "ui/ActivityViewController.h"

#include <algorithm>

#include "graphics/Font.h"
#include "graphics/SymbolCatalogue.h"
#include "ui/ActivityPerformer.h"
#include "ui/Button.h"
#include "ui/Device.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace ui {

namespace {

constexpr double panelMargin = 8.0;
constexpr double panelCornerRadius = 13.0;
constexpr double headerHeight = 52.0;
constexpr double sidePadding = 12.0;
constexpr double rowTop = 56.0;
constexpr double cellWidth = 76.0;
constexpr double cellHeight = 92.0;
constexpr double bottomPadding = 12.0;
// 56 + 92 + 12 = 160 points: the header row, one row of cells and the bottom padding.
constexpr double panelHeight = rowTop + cellHeight + bottomPadding;
constexpr double tileSide = 60.0;
constexpr double tileCornerRadius = 14.0;
constexpr double tileSymbolSize = 28.0;
constexpr double titleGap = 6.0;
constexpr double closeSide = 30.0;

const gfx::Color panelColor = gfx::Color::white(0.95, 1);
const gfx::Color darkSymbol = gfx::Color::white(0.2, 1);

struct SheetAppearance {
    const char* title;
    const char* symbol;
    gfx::Color tile;
    gfx::Color symbolColor;
};

// Gives the button title, the catalogue symbol name, the tile colour and the symbol tint for each
// activity.
SheetAppearance appearanceOf(ActivityType type) {
    switch (type) {
    case ActivityType::postToTwitter:
        return {"Twitter", "bird", gfx::Color::rgb(0.11, 0.63, 0.95), gfx::Color::white()};
    case ActivityType::postToFacebook:
        return {"Facebook", "f.square", gfx::Color::rgb(0.23, 0.35, 0.6), gfx::Color::white()};
    case ActivityType::mail:
        return {"Mail", "envelope", gfx::Color::rgb(0.2, 0.55, 1.0), gfx::Color::white()};
    case ActivityType::copyToPasteboard:
        return {"Copy", "doc.on.doc", gfx::Color::white(), darkSymbol};
    case ActivityType::saveToCameraRoll:
        return {"Save Image", "square.and.arrow.down", gfx::Color::white(), darkSymbol};
    }
    // Reached only for a value outside the listed enumerators: an empty title and symbol on a
    // white tile.
    return {"", "", gfx::Color::white(), darkSymbol};
}

// What kind of item a placeholder promises decides which activities could use it.
bool fits(const ActivityItem& placeholder, ActivityType type) {
    // An empty placeholder promises nothing in particular, so it makes every activity possible.
    if (std::holds_alternative<std::monostate>(placeholder)) {
        return true;
    }
    // Text serves posting to Twitter, mail and copying, but not Facebook or saving.
    if (std::holds_alternative<std::string>(placeholder)) {
        return type == ActivityType::postToTwitter || type == ActivityType::mail ||
               type == ActivityType::copyToPasteboard;
    }
    // A link serves every activity except saving an image.
    if (std::holds_alternative<ActivityURL>(placeholder)) {
        return type != ActivityType::saveToCameraRoll;
    }
    // Any other placeholder is read as an image. It serves only saving, and only when it is
    // non-empty, so an empty image offers nothing.
    return type == ActivityType::saveToCameraRoll && !std::get<gfx::Image>(placeholder).isEmpty();
}

// Renders the named symbol at the main screen's scale. It is nullopt when the catalogue has none,
// and callers then leave the image unset.
std::optional<gfx::Image> symbol(const char* name, double pointSize, gfx::Color tint) {
    return gfx::SymbolCatalogue::shared().image(name, pointSize, std::nullopt, tint, Screen::main().scale());
}

} // namespace

// Uses new because the constructor is protected; the result must be owned by a shared_ptr, since
// shared_from_this is used later.
std::shared_ptr<ActivityViewController>
ActivityViewController::create(std::vector<std::shared_ptr<ActivityItemSource>> items) {
    return std::shared_ptr<ActivityViewController>(new ActivityViewController(std::move(items)));
}

ActivityViewController::ActivityViewController(std::vector<std::shared_ptr<ActivityItemSource>> items)
    : items_(std::move(items)) {
    // Null sources are dropped first, so every later loop can dereference a source without
    // checking.
    std::erase(items_, nullptr);
    for (const auto& source : items_) {
        // Placeholders are asked for once, here. The offered set is computed from this snapshot,
        // not from the sources' current state.
        placeholders_.push_back(source->placeholderItem());
    }
    setModalPresentationStyle(ModalPresentationStyle::popover);
}

// Before the view is loaded, nothing is rebuilt; loadView builds the cells from the new list
// anyway.
void ActivityViewController::setExcludedActivityTypes(std::vector<ActivityType> types) {
    excluded_ = std::move(types);
    if (isViewLoaded()) {
        rebuildCells();
    }
}

// An exclusion wins over any fit. Otherwise the activity is offered when at least one placeholder
// fits it, so a sheet with no sources offers nothing.
bool ActivityViewController::isOffered(ActivityType type) const {
    if (std::find(excluded_.begin(), excluded_.end(), type) != excluded_.end()) {
        return false;
    }
    return std::any_of(placeholders_.begin(), placeholders_.end(),
                       [type](const ActivityItem& placeholder) { return fits(placeholder, type); });
}

// The order comes from allActivityTypes, not from the exclusion list or the items.
std::vector<ActivityType> ActivityViewController::offeredActivityTypes() const {
    std::vector<ActivityType> offered;
    std::copy_if(allActivityTypes.begin(), allActivityTypes.end(), std::back_inserter(offered),
                 [this](ActivityType type) { return isOffered(type); });
    return offered;
}

// Returns the first non-empty subject in source order, or an empty string when none gives one.
// nullopt asks for the header's subject.
std::string ActivityViewController::subject(std::optional<ActivityType> type) const {
    for (const auto& source : items_) {
        if (auto line = source->subjectForActivityType(type); !line.empty()) {
            return line;
        }
    }
    return {};
}

bool ActivityViewController::chooseActivity(ActivityType type) {
    // Refused once finished, while the presentation is still running, or for a type that is not
    // offered.
    if (finished_ || isBeingPresented() || !isOffered(type)) {
        return false;
    }
    // Set before performing and dismissing, so a second tap or a cancel arriving meanwhile is
    // refused.
    finished_ = true;
    std::vector<ActivityItem> items;
    for (const auto& source : items_) {
        // Items are asked for now, for this type, in source order; ActivityContent::from sorts
        // them by kind.
        items.push_back(source->itemForActivityType(type));
    }
    // Only mail carries a subject line, so only mail asks for one.
    auto content = detail::ActivityContent::from(items, type == ActivityType::mail ? subject(type) : "");
    // The performer's result becomes the handler's completed flag. This still returns true when
    // the activity could not be done.
    finish(type, detail::performActivity(type, content));
    return true;
}

// Same guard as chooseActivity, without the offered check.
void ActivityViewController::cancel() {
    if (finished_ || isBeingPresented()) {
        return;
    }
    finished_ = true;
    finish(std::nullopt, false);
}

void ActivityViewController::finish(std::optional<ActivityType> type, bool completed) {
    // Holds a strong reference for the rest of this call, so the controller outlives dismiss even
    // if the caller held the last one.
    auto self = shared_from_this();
    // Copies the handler and the values into the closure, so the report does not depend on the
    // controller still existing when it runs.
    auto report = [handler = completion_, type, completed] {
        if (handler) {
            handler(type, completed);
        }
    };
    // When presented, the handler runs only after the dismissal completes; otherwise it is called
    // at once.
    if (presentingViewController()) {
        dismiss(true, std::move(report));
    } else {
        report();
    }
}

std::shared_ptr<Button> ActivityViewController::buttonFor(ActivityType type) {
    // Loading the view builds cells_, so a button can be found before the sheet was ever shown.
    loadViewIfNeeded();
    const auto cell = std::find_if(cells_.begin(), cells_.end(), [type](const Cell& c) { return c.type == type; });
    return cell == cells_.end() ? nullptr : cell->button;
}

std::shared_ptr<Button> ActivityViewController::closeButton() {
    loadViewIfNeeded();
    return closeButton_;
}

std::shared_ptr<View> ActivityViewController::panel() {
    loadViewIfNeeded();
    return panel_;
}

void ActivityViewController::loadView() {
    auto root = makeRootView();
    // The actions capture a weak reference: the controller owns these buttons, so a strong capture
    // would make a cycle and never free it.
    std::weak_ptr<ActivityViewController> weak = std::static_pointer_cast<ActivityViewController>(shared_from_this());
    const auto cancelAction = [weak](Control&) {
        if (auto self = weak.lock()) {
            self->cancel();
        }
    };
    // A tap beside the panel closes the sheet.
    backdrop_ = Button::create(ButtonType::custom);
    backdrop_->addAction(ControlEvent::touchUpInside, cancelAction);
    root->addSubview(backdrop_);

    panel_ = View::create();
    panel_->setBackgroundColor(panelColor);
    panel_->setCornerRadius(panelCornerRadius);
    panel_->setClipsToBounds(true);
    root->addSubview(panel_);

    subjectLabel_ = Label::create();
    subjectLabel_->setFont(gfx::Font::system(15, gfx::FontWeight::semibold));
    subjectLabel_->setTextColor(gfx::Color::black());
    // The header asks the sources for the subject with no activity type.
    subjectLabel_->setText(subject(std::nullopt));
    panel_->addSubview(subjectLabel_);

    closeButton_ = Button::create(ButtonType::custom);
    closeButton_->setBackgroundColor(gfx::Color::white(0.85, 1));
    closeButton_->setCornerRadius(closeSide / 2);
    // The close button stays without a glyph when the catalogue has no such symbol.
    if (auto image = symbol("xmark", 14, gfx::Color::white(0.35, 1))) {
        closeButton_->setImage(*image);
    }
    closeButton_->addAction(ControlEvent::touchUpInside, cancelAction);
    panel_->addSubview(closeButton_);

    // The view is set before rebuildCells, because rebuildCells asks view() for a new layout.
    setView(root);
    rebuildCells();
}

ActivityViewController::Cell ActivityViewController::makeCell(ActivityType type) {
    const auto look = appearanceOf(type);
    // The cell keeps its type, so buttonFor can find the button later.
    Cell cell{type, Button::create(ButtonType::custom), ImageView::create(), Label::create()};
    cell.tile->setBackgroundColor(look.tile);
    cell.tile->setCornerRadius(tileCornerRadius);
    cell.tile->setClipsToBounds(true);
    cell.tile->setContentMode(gfx::ContentMode::center);
    if (auto image = symbol(look.symbol, tileSymbolSize, look.symbolColor)) {
        cell.tile->setImage(*image);
    }
    cell.title->setText(look.title);
    cell.title->setFont(gfx::Font::system(11));
    cell.title->setTextColor(gfx::Color::black());
    cell.title->setTextAlignment(gfx::TextAlignment::center);
    cell.button->addSubview(cell.tile);
    cell.button->addSubview(cell.title);
    // Weak for the same reason as in loadView: the panel, and so the controller, owns this button.
    std::weak_ptr<ActivityViewController> weak = std::static_pointer_cast<ActivityViewController>(shared_from_this());
    cell.button->addAction(ControlEvent::touchUpInside, [weak, type](Control&) {
        if (auto self = weak.lock()) {
            self->chooseActivity(type);
        }
    });
    return cell;
}

// Needs panel_, so it runs only after loadView; both callers make sure of that. The old buttons
// leave the panel before the new set is added in offered order.
void ActivityViewController::rebuildCells() {
    for (const auto& cell : cells_) {
        cell.button->removeFromSuperview();
    }
    cells_.clear();
    for (const auto type : offeredActivityTypes()) {
        cells_.push_back(makeCell(type));
        panel_->addSubview(cells_.back().button);
    }
    view()->setNeedsLayout();
}

void ActivityViewController::viewWillLayoutSubviews() {
    const auto bounds = view()->bounds();
    backdrop_->setFrame(bounds);
    if (Device::current().isPad()) {
        // The popover is the panel.
        panel_->setFrame(bounds);
    } else {
        // On phones the panel floats panelMargin above the bottom safe area. For example, with
        // bounds 390×844 and a 34-point inset: top = 844 − 34 − 8 − 160 = 642, width = 390 − 16 =
        // 374. Both values are clamped at 0.
        const double bottom = view()->safeAreaInsets().bottom;
        const double top = std::max(0.0, bounds.height() - bottom - panelMargin - panelHeight);
        panel_->setFrame({{panelMargin, top}, {std::max(0.0, bounds.width() - 2 * panelMargin), panelHeight}});
    }
    const double width = panel_->bounds().width();
    // Right-aligned in the header and vertically centred: (52 − 30) / 2 = 11.
    closeButton_->setFrame({{width - sidePadding - closeSide, (headerHeight - closeSide) / 2}, {closeSide, closeSide}});
    // The label leaves room for the close button on its right; its width is clamped at 0 on narrow
    // panels.
    subjectLabel_->setFrame({{2 * sidePadding, 0}, {std::max(0.0, width - 4 * sidePadding - closeSide), headerHeight}});
    // At least one column, so dividing by it is defined when no activity is offered.
    const double columns = static_cast<double>(std::max<std::size_t>(1, cells_.size()));
    // Columns shrink when the row would not fit. For example, a 374-wide panel with 5 cells gives
    // min(76, (374 − 24) / 5) = 70.
    const double column = std::min(cellWidth, (width - 2 * sidePadding) / columns);
    // Keeps at least 2 points on each side of the tile. For a 70-point column: min(60, 66) = 60.
    const double side = std::min(tileSide, column - 4);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        cells_[i].button->setFrame({{sidePadding + static_cast<double>(i) * column, rowTop}, {column, cellHeight}});
        cells_[i].tile->setFrame({{(column - side) / 2, 0}, {side, side}});
        cells_[i].title->setFrame({{0, side + titleGap}, {column, cellHeight - side - titleGap}});
    }
}

} // namespace ui
