#pragma once

#include <memory>
#include <string>

#include "dispatch/WorkItem.h"
#include "services/maps/SearchCompleter.h"
#include "ui/TextFieldDelegate.h"

#include "shell/AutocompleteDelegate.h"
#include "shell/HandlerDelegate.h"

namespace vayuna {

/// Completes the city field's text: the field's and the completer's delegate. Each edit schedules one
/// search 0.1 s later (a newer edit replaces a pending one), which sets the field's text as the completer's
/// fragment and shows the spinner; the answer's titles, less those whose subtitle holds a digit, become
/// the list's names. A timed-out query is asked again 0.5 s later; any other failure shows the search
/// alert. Return hands the first listed name to the city selection.
///
/// Made by the completion list's set-up (`configureAutocompleteTable`), which keeps it. Holds the screen
/// and the list weakly; the delayed work holds the handler and the field weakly too, so a search pending
/// when the screen goes does nothing. Main thread.
class AutocompleteHandler final : public ui::TextFieldDelegate,
                                  public maps::SearchCompleterDelegate,
                                  public std::enable_shared_from_this<AutocompleteHandler> {
public:
    /// How long typing pauses before the search runs.
    static constexpr double searchDelay = 0.1;
    /// How long after a search the check button's title is brought up to date.
    static constexpr double titleUpdateDelay = 0.15;
    /// How long after a time-out the query is asked again.
    static constexpr double timeoutRetryDelay = 0.5;

    /// A handler for the screen `delegate` and the list `table`, its completer asking for queries only.
    static std::shared_ptr<AutocompleteHandler> create(std::weak_ptr<AutocompleteDelegate> delegate,
                                                       std::weak_ptr<HandlerDelegate> table,
                                                       maps::SearchCompleter::IndexSource places = &maps::Gazetteer::shared);

    const std::shared_ptr<maps::SearchCompleter>& completer() const { return completer_; }
    std::shared_ptr<AutocompleteDelegate> delegate() const { return delegate_.lock(); }
    std::shared_ptr<HandlerDelegate> table() const { return table_.lock(); }

    // ui::TextFieldDelegate
    bool shouldChangeCharacters(ui::TextField& textField, ui::TextRange range, std::string_view replacement) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;
    // maps::SearchCompleterDelegate
    void completerDidUpdateResults(maps::SearchCompleter& completer) override;
    void completerDidFail(maps::SearchCompleter& completer, const foundation::ErrorPtr& error) override;

    /// Asks for completions of the field's text, or empties the list when the field is empty.
    void performSearch(ui::TextField& textField);

private:
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    AutocompleteHandler(Passkey, std::weak_ptr<AutocompleteDelegate> delegate, std::weak_ptr<HandlerDelegate> table,
                        maps::SearchCompleter::IndexSource places);

private:
    void scheduleSearch(ui::TextField& textField);
    void scheduleTimeoutRetry();
    void retryQuery(ui::TextField& textField);
    /// The first listed name, or an empty text when none is listed or the list is gone.
    std::string firstListedName() const;

    std::shared_ptr<maps::SearchCompleter> completer_;
    std::weak_ptr<AutocompleteDelegate> delegate_;
    std::weak_ptr<HandlerDelegate> table_;
    std::shared_ptr<dispatch::WorkItem> autocompleteWorkItem_;
    std::shared_ptr<dispatch::WorkItem> timeoutRetryWorkItem_;
};

} // namespace vayuna
