/*
 * Drives completion of the city field from typing to the list. Each edit cancels any pending
 * search and schedules a new one on the main queue; when it runs, it either hands the field's text
 * to the completer and shows the spinner, or empties the list and hides the spinner. The completer
 * then calls back with results, which are filtered into the list's names, or with a failure. A
 * time-out is retried after a delay by changing the fragment, and any other failure raises the
 * screen's alert. All delayed work holds the handler and the field weakly, so it does nothing once
 * either is gone.
 */
#include "shell/AutocompleteHandler.h"

#include "dispatch/Queue.h"
#include "foundation/Strings.h"
#include "ui/ActivityIndicator.h"
#include "ui/TextField.h"

namespace vayuna {

namespace {

// Stops and hides the spinner; a screen without a connected spinner is left as it is.
void hideActivity(const AutocompleteDelegate& screen) {
    if (const auto activity = screen.cityFieldActivity()) {
        activity->stopAnimating();
        activity->setHidden(true);
    }
}

} // namespace

std::shared_ptr<AutocompleteHandler> AutocompleteHandler::create(std::weak_ptr<AutocompleteDelegate> delegate,
                                                                 std::weak_ptr<HandlerDelegate> table,
                                                                 maps::SearchCompleter::IndexSource places) {
    auto handler = std::make_shared<AutocompleteHandler>(Passkey(), std::move(delegate), std::move(table), std::move(places));
    // Done here rather than in the constructor because the handler must already be owned by a
    // shared pointer before it can be passed as the completer's delegate.
    handler->completer_->setDelegate(handler);
    handler->completer_->setResultTypes(maps::SearchCompleter::query);
    return handler;
}

AutocompleteHandler::AutocompleteHandler(Passkey, std::weak_ptr<AutocompleteDelegate> delegate,
                                         std::weak_ptr<HandlerDelegate> table, maps::SearchCompleter::IndexSource places)
    : completer_(maps::SearchCompleter::create(std::move(places))), delegate_(std::move(delegate)),
      table_(std::move(table)) {}

// Always lets the edit through; the search runs later and reads the field then, so it sees the
// text after this edit.
bool AutocompleteHandler::shouldChangeCharacters(ui::TextField& textField, ui::TextRange, std::string_view) {
    scheduleSearch(textField);
    return true;
}

void AutocompleteHandler::scheduleSearch(ui::TextField& textField) {
    // A pending search is cancelled, so typing "P", "a", "r" less than 0.1 s apart runs a single
    // search, for "Par".
    if (autocompleteWorkItem_) {
        autocompleteWorkItem_->cancel();
    }
    // Weak: the item stays with the handler after it ran, and the screen going ends the search.
    const std::weak_ptr<ui::TextField> weakField = std::static_pointer_cast<ui::TextField>(textField.shared_from_this());
    const std::weak_ptr<AutocompleteHandler> weak = shared_from_this();
    autocompleteWorkItem_ = dispatch::WorkItem::create([weak, weakField] {
        const auto self = weak.lock();
        const auto field = weakField.lock();
        if (!self || !field) {
            return;
        }
        self->performSearch(*field);
        // Runs 0.15 s after the search itself, so about 0.25 s after the last edit.
        dispatch::main().asyncAfter(titleUpdateDelay, [weak] {
            if (const auto handler = weak.lock()) {
                if (const auto screen = handler->delegate()) {
                    screen->updateCheckButtonTitle();
                }
            }
        });
    });
    dispatch::main().asyncAfter(searchDelay, autocompleteWorkItem_);
}

void AutocompleteHandler::performSearch(ui::TextField& textField) {
    const auto screen = delegate();
    // A non-empty field starts a query; the spinner stays until the completer answers in either
    // callback.
    if (!textField.text().empty()) {
        completer_->setQueryFragment(textField.text());
        if (screen) {
            if (const auto activity = screen->cityFieldActivity()) {
                activity->setHidden(false);
                activity->startAnimating();
            }
        }
        return;
    }
    // An empty field sends no query: the list is emptied and the spinner hidden, and the completer
    // keeps its previous fragment.
    if (const auto list = table()) {
        list->updateResults({});
    }
    if (screen) {
        hideActivity(*screen);
    }
}

bool AutocompleteHandler::textFieldShouldReturn(ui::TextField& textField) {
    // The name may be empty when nothing is listed; the selection receives it as it is.
    textField.resignFirstResponder();
    if (const auto screen = delegate()) {
        screen->selectCity(firstListedName());
    }
    return true;
}

std::string AutocompleteHandler::firstListedName() const {
    const auto list = table();
    return list && !list->completionResults().empty() ? list->completionResults().front() : std::string();
}

void AutocompleteHandler::completerDidUpdateResults(maps::SearchCompleter& completer) {
    std::vector<std::string> titles;
    // Only titles are kept, in the completer's order; a result is dropped when its subtitle holds
    // any decimal digit, and equal titles are all kept.
    for (const auto& result : completer.results()) {
        if (!foundation::containsDecimalDigit(result.subtitle)) {
            titles.push_back(result.title);
        }
    }
    if (const auto list = table()) {
        list->updateResults(std::move(titles));
    }
    if (const auto screen = delegate()) {
        hideActivity(*screen);
    }
}

void AutocompleteHandler::completerDidFail(maps::SearchCompleter&, const foundation::ErrorPtr& error) {
    // The spinner is left showing through the retry.
    if (maps::SearchCompleter::isTimeOut(error)) {
        scheduleTimeoutRetry();
        return;
    }
    // The alert is shown and the spinner hidden; the list keeps what it showed before.
    if (const auto screen = delegate()) {
        screen->showSearchError(error);
        hideActivity(*screen);
    }
}

void AutocompleteHandler::scheduleTimeoutRetry() {
    const auto screen = delegate();
    // Without a screen or a connected field there is nothing to retry with, so no retry is
    // scheduled.
    const auto field = screen ? screen->cityField() : nullptr;
    if (!field) {
        return;
    }
    // Only one retry is pending at a time; a second time-out replaces the first retry.
    if (timeoutRetryWorkItem_) {
        timeoutRetryWorkItem_->cancel();
    }
    const std::weak_ptr<AutocompleteHandler> weak = shared_from_this();
    const std::weak_ptr<ui::TextField> weakField = field;
    timeoutRetryWorkItem_ = dispatch::WorkItem::create([weak, weakField] {
        const auto self = weak.lock();
        const auto textField = weakField.lock();
        if (self && textField) {
            self->retryQuery(*textField);
        }
    });
    dispatch::main().asyncAfter(timeoutRetryDelay, timeoutRetryWorkItem_);
}

// The completer asks only for a changed fragment: dropping the last character and setting the text
// again makes it ask anew.
void AutocompleteHandler::retryQuery(ui::TextField& textField) {
    // For a fragment "Mü" stored as 'M', 0xC3, 0xBC: end starts at 2; 0xBC is a continuation byte,
    // so end becomes 1; 0xC3 is not, so erase(1) leaves "M". An empty fragment is set again
    // unchanged.
    auto shortened = completer_->queryFragment();
    if (!shortened.empty()) {
        // Back to the start of the last character, so a shortened fragment is never broken UTF-8.
        auto end = shortened.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(shortened[end]) & 0xC0) == 0x80) {
            --end;
        }
        shortened.erase(end);
    }
    completer_->setQueryFragment(shortened);
    // Sets the fragment back to the field's full text, so the completer sees a second change and
    // queries again.
    performSearch(textField);
}

} // namespace vayuna
