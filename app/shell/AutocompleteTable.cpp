/*
 * The completion list under the city field and its set-up. configureAutocompleteTable rounds the
 * view, makes the screen the list's weakly held delegate, and gives the list a handler that holds
 * both the screen and the list weakly; the list keeps the handler. The handler pushes names
 * through updateResults, which grows or collapses the screen's container and reloads the rows, and
 * a tapped row goes to the screen's city selection.
 */
#include "shell/AutocompleteTable.h"

#include "ui/Storyboard.h"
#include "ui/TableViewCell.h"
#include "ui/Label.h"
#include "ui/TextField.h"

#include "shell/ChangeCityViewController.h"

namespace vayuna {

namespace {

constexpr double cornerRadius = 5;

} // namespace

// The coder is not read; a list from the storyboard starts empty, like one from create().
std::shared_ptr<AutocompleteTable> AutocompleteTable::create(const ui::Coder&) {
    return create();
}

std::shared_ptr<AutocompleteTable> AutocompleteTable::create() {
    return std::make_shared<AutocompleteTable>(Passkey());
}

void AutocompleteTable::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    // The screen's container grows by this much a name.
    tableView()->setRowHeight(ChangeCityViewController::rowHeight);
    tableView()->setBackgroundColor(gfx::Color::clear());
}

void configureAutocompleteTable(AutocompleteTable& table, const std::shared_ptr<AutocompleteDelegate>& screen,
                                maps::SearchCompleter::IndexSource places) {
    table.view()->setCornerRadius(cornerRadius);
    table.setDelegate(screen);
    // Requires the list to be owned by a shared pointer already, as create() makes it.
    const auto list = std::static_pointer_cast<AutocompleteTable>(table.shared_from_this());
    table.setHandler(AutocompleteHandler::create(screen, list, std::move(places)));
}

void AutocompleteTable::selectFirstResult() {
    // Without a handler or a live screen nothing is selected.
    const auto screen = handler_ ? handler_->delegate() : nullptr;
    if (!screen) {
        return;
    }
    const auto list = handler_->table();
    screen->selectCity(list && !list->completionResults().empty() ? list->completionResults().front() : std::string());
}

void AutocompleteTable::updateResults(std::vector<std::string> results) {
    // An unchanged list leaves the container and rows as they are and reloads nothing.
    if (results == completionResults_) {
        return;
    }
    completionResults_ = std::move(results);
    const auto screen = delegate();
    const auto field = screen ? screen->cityField() : nullptr;
    const bool typed = field && !field->text().empty();
    // The container grows only when there are names and the field has text; every other case
    // collapses it.
    if (!completionResults_.empty() && typed) {
        screen->updateAutocompleteHeight();
    } else {
        if (screen) {
            screen->hideAutocomplete();
        }
        // A list that arrives after the field was emptied is dropped.
        completionResults_.clear();
    }
    if (const auto table = tableView()) {
        table->reloadData();
    }
}

int AutocompleteTable::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(completionResults_.size());
}

std::shared_ptr<ui::TableViewCell> AutocompleteTable::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    auto cell = tableView.dequeueReusableCell(cellIdentifier);
    // The row count equals the list's size, so each requested row is within it.
    cell->textLabel()->setText(completionResults_.at(static_cast<std::size_t>(indexPath.row)));
    cell->textLabel()->setTextColor(gfx::Color::white());
    cell->setBackgroundColor(gfx::Color::clear());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::gray);
    return cell;
}

void AutocompleteTable::didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    tableView.deselectRow(indexPath, ui::Animated::yes);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Rows past the current list are ignored.
    if (const auto screen = delegate(); screen && row < completionResults_.size()) {
        // A copy: the selection may change the list.
        const auto name = completionResults_[row];
        screen->selectCity(name);
    }
}

} // namespace vayuna
