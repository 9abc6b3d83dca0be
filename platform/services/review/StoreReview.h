#pragma once

#include <memory>
#include <vector>

#include "foundation/Date.h"
#include "services/review/ReviewSheetController.h"

namespace review {

/// The store's review request. Each request is recorded (tests and the product's own rules can read
/// them) and shows at most one review sheet, over the frontmost controller of the application's
/// window; none while one is still showing or when that controller refuses to present (a transition
/// running). Main thread only.
class StoreReview {
public:
    StoreReview() = delete;

    /// Records the request at the process clock's time and shows the sheet when it can.
    static void requestReview();

    /// Every request's time, oldest first.
    static const std::vector<foundation::Date>& requests();
    /// Forgets the requests (tests).
    static void clearRequests();
    /// The sheet on screen, if one is.
    static std::shared_ptr<ReviewSheetController> visibleSheet();
    /// What the sheet is titled: the information dictionary's "CFBundleDisplayName" or "CFBundleName"
    /// when one is a non-empty string, else the program's file name.
    static std::string applicationName();
};

} // namespace review
