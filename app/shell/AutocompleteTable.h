#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Storyboard.h"
#include "ui/TableViewController.h"

#include "shell/AutocompleteDelegate.h"
#include "shell/AutocompleteHandler.h"
#include "shell/HandlerDelegate.h"

namespace vayuna {

/// The completion list under the city field: one row ("CityCell") per name, in the completer's order,
/// white on clear. A changed list grows the screen's container (non-empty list, non-empty field) or
/// collapses it and drops the list (a list arriving for an emptied field is not shown). A tapped row, or
/// the first row through `selectFirstResult`, goes to the city selection.
///
/// Made by the city-search screen's storyboard ("autocomplete"); the screen embeds it and keeps it, and
/// it keeps its handler. Holds the screen weakly. Main thread only.
class AutocompleteTable final : public ui::TableViewController, public HandlerDelegate {
public:
    static constexpr const char* cellIdentifier = "CityCell";

    static std::shared_ptr<AutocompleteTable> create(const ui::Coder& coder);
    static std::shared_ptr<AutocompleteTable> create();

    const std::shared_ptr<AutocompleteHandler>& handler() const { return handler_; }
    void setHandler(std::shared_ptr<AutocompleteHandler> handler) { handler_ = std::move(handler); }
    std::shared_ptr<AutocompleteDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AutocompleteDelegate> delegate) { delegate_ = std::move(delegate); }

    /// Hands the handler's list's first name (an empty text when there is none) to the city selection.
    void selectFirstResult();

    // HandlerDelegate
    const std::vector<std::string>& completionResults() const override { return completionResults_; }
    void updateResults(std::vector<std::string> results) override;

    // ui::TableViewDataSource, ui::TableViewDelegate
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

protected:
    void viewDidLoad() override;

private:
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    explicit AutocompleteTable(Passkey) {}

private:
    std::shared_ptr<AutocompleteHandler> handler_;
    std::weak_ptr<AutocompleteDelegate> delegate_;
    std::vector<std::string> completionResults_;
};

/// The completion list's set-up on the city-search screen: rounded corners, the screen as its delegate,
/// and a handler for the screen and the list, which the list keeps.
void configureAutocompleteTable(AutocompleteTable& table, const std::shared_ptr<AutocompleteDelegate>& screen,
                                maps::SearchCompleter::IndexSource places = &maps::Gazetteer::shared);

} // namespace vayuna
