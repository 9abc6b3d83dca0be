#pragma once

#include <functional>
#include <vector>

#include "foundation/Date.h"

namespace review {

/// The store's review request. Each request is recorded (tests and the product's own rules can read
/// them) and handed to the presenter the application runner installs, which shows the review sheet
/// (`ui::ReviewSheetController::presentOverFrontmost`: at most one per request, none while one shows).
/// Whether to ask is the caller's rule; this service never refuses on a count of its own. Main thread
/// only.
class StoreReview {
public:
    using Presenter = std::function<void()>;

    StoreReview() = delete;

    /// Records the request at the process clock's time, then runs the presenter, if any.
    static void requestReview();
    /// Installs what shows a request (empty: nothing is shown); returns the previous one.
    static Presenter setPresenter(Presenter presenter);

    /// Every request's time, oldest first.
    static const std::vector<foundation::Date>& requests();
    /// Forgets the requests (tests).
    static void clearRequests();
};

} // namespace review
