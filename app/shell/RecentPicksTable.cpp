/*
 * Shows the stored recent city names as a table and keeps the store in step with it. Loading reads
 * the names from the persistor, and every later change goes through setRecentPicks, which writes
 * the whole list back. Rows are built from recentPicks_ in cellsColor_. A swipe removes a name and
 * then its row, and a tap hands the name to the delegate.
 */
#include "shell/RecentPicksTable.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Storyboard.h"
#include "ui/TableViewCell.h"

#include "stratocore/DataPersistor.h"

#include "shell/ViewExtensions.h"

namespace vayuna {

std::shared_ptr<RecentPicksTable> RecentPicksTable::create(const ui::Coder&) {
    return create();
}

std::shared_ptr<RecentPicksTable> RecentPicksTable::create() {
    return std::make_shared<RecentPicksTable>(Passkey());
}

void RecentPicksTable::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    tableView()->setBackgroundColor(gfx::Color::clear());
    auto picks = stratocore::DataPersistor::getRecentPicks();
    if (picks.empty()) {
        // With no stored picks the view goes fully transparent and the list stays empty;
        // setRecentPicks does not reset the alpha.
        view()->setAlpha(0);
        return;
    }
    // setRecentPicks also writes the loaded list straight back to the store.
    setRecentPicks(std::move(picks));
}

void RecentPicksTable::setRecentPicks(std::vector<std::string> picks) {
    recentPicks_ = std::move(picks);
    // A lost write costs a pick, nothing more: the store prints why.
    (void)stratocore::DataPersistor::setRecentPicks(recentPicks_);
}

void RecentPicksTable::applyColor(const gfx::Color& color) {
    // The colour is kept so that rows built later in cellForRow use it too; before the table
    // exists, only this is stored.
    cellsColor_ = color;
    const auto table = tableView();
    if (!table) {
        return;
    }
    for (const auto& cell : table->visibleCells()) {
        vayuna::applyTextColor(cell->contentView()->subviews(), color);
    }
}

int RecentPicksTable::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(recentPicks_.size());
}

std::shared_ptr<ui::TableViewCell> RecentPicksTable::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    auto cell = tableView.dequeueReusableCell(cellIdentifier);
    // at() throws for a row outside the list; numberOfRows reports recentPicks_.size(), so the two
    // normally agree.
    cell->textLabel()->setText(recentPicks_.at(static_cast<std::size_t>(indexPath.row)));
    cell->textLabel()->setTextColor(cellsColor_);
    cell->setBackgroundColor(gfx::Color::clear());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::gray);
    return cell;
}

bool RecentPicksTable::canEditRow(ui::TableView&, ui::IndexPath) {
    return true;
}

void RecentPicksTable::commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                          ui::IndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Only removal is handled, and a stale row past the end is ignored.
    if (style != ui::TableViewCellEditingStyle::remove || row >= recentPicks_.size()) {
        return;
    }
    // The model shrinks and is stored before deleteRows, because the table expects numberOfRows to
    // already report one less. For example, [A, B, C] with row 1 becomes [A, C] and row 1 fades
    // out.
    auto picks = recentPicks_;
    picks.erase(picks.begin() + static_cast<std::ptrdiff_t>(row));
    setRecentPicks(std::move(picks));
    tableView.deleteRows({indexPath}, ui::TableViewRowAnimation::fade);
}

void RecentPicksTable::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    tableView.deselectRow(indexPath, ui::Animated::yes);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (const auto screen = delegate(); screen && row < recentPicks_.size()) {
        // The name is copied, so it stays valid even if selectCity replaces recentPicks_.
        const auto name = recentPicks_[row];
        screen->selectCity(name);
    }
}

} // namespace vayuna
