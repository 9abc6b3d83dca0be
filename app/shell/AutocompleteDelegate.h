#pragma once

#include <memory>

#include "foundation/Error.h"

#include "shell/RecentPicksDelegate.h"

namespace ui {
class ActivityIndicator;
class TextField;
} // namespace ui

namespace vayuna {

/// What the completion list and its handler use of the city-search screen: the typed text, the spinner
/// beside it, the container's growing and collapsing, the check button's title, the search-error alert
/// and the city selection.
class AutocompleteDelegate : public RecentPicksDelegate {
public:
    /// The text field; the screen stops the program when it is not connected.
    virtual std::shared_ptr<ui::TextField> cityField() const = 0;
    /// The spinner shown while a completion query runs; required like the field.
    virtual std::shared_ptr<ui::ActivityIndicator> cityFieldActivity() const = 0;
    virtual void updateAutocompleteHeight() = 0;
    virtual void hideAutocomplete() = 0;
    virtual void updateCheckButtonTitle() = 0;
    virtual void showSearchError(const foundation::ErrorPtr& error) = 0;
};

} // namespace vayuna
