#pragma once

#include "foundation/Error.h"

namespace maps {

class SearchCompleter;

/// What a completer tells the object that follows it, on the main queue. Held weakly; calls may
/// destroy the completer.
class SearchCompleterDelegate {
public:
    virtual ~SearchCompleterDelegate() = default;

    /// The completer's `results()` now answer its current fragment.
    virtual void completerDidUpdateResults(SearchCompleter& /*completer*/) {}
    /// The current fragment's query failed (`SearchCompleter::ErrorCode`, or the index's own error);
    /// `results()` keep what they held.
    virtual void completerDidFail(SearchCompleter& /*completer*/, const foundation::ErrorPtr& /*error*/) {}

protected:
    SearchCompleterDelegate() = default;
};

} // namespace maps
