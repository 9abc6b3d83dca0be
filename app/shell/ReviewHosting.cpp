/*
 * Asks the app store for a review after a delay on the main queue. When the delay ends, the
 * request is dropped if the host is presenting another screen or the rule in reviewIsDue fails.
 * Otherwise the date and the submitted flag are recorded before the request is made.
 */
#include "shell/ReviewHosting.h"

#include <memory>

#include "dispatch/Queue.h"
#include "foundation/Date.h"
#include "foundation/UserDefaults.h"
#include "services/review/StoreReview.h"
#include "ui/ViewController.h"

#include "shell/AppSettings.h"

namespace vayuna {

namespace {

constexpr double oneDay = 86400;
constexpr double daysBetweenRequests = 20 * oneDay;

bool reviewIsDue(foundation::Date now) {
    // A review is due only more than one day after the first launch.
    if (!(now.timeIntervalSince(AppSettings::firstAppLaunch()) > oneDay)) {
        return false;
    }
    // The last request must be more than 20 days old: 19 days blocks it, 21 lets the check pass.
    if (const auto last = AppSettings::lastReviewDate(); last && !(now.timeIntervalSince(*last) > daysBetweenRequests)) {
        return false;
    }
    return AppSettings::launchCountForVersion() >= 2 && !AppSettings::alreadySubmittedReview();
}

// A host that is gone no longer blocks the request; one that presents another screen does.
void runReviewRule(const std::shared_ptr<ui::ViewController>& host) {
    if (host && host->presentedViewController()) {
        return;
    }
    const auto now = foundation::Date::now();
    if (!reviewIsDue(now)) {
        return;
    }
    // The date is saved before the request, so the 20-day gap counts from this request.
    AppSettings::setLastReviewDate(now);
    (void)foundation::UserDefaults::standard()->set(AppSettings::alreadySubmittedReviewKey(), true);
    review::StoreReview::requestReview();
}

} // namespace

void ReviewHosting::requestReviewIfAppropriate(double after) {
    // The cast gives null when the host is not a view controller; the weak pointer is then empty
    // and the presenting check is skipped.
    auto* controller = dynamic_cast<ui::ViewController*>(this);
    const std::weak_ptr<ui::ViewController> host =
        controller ? controller->weak_from_this() : std::weak_ptr<ui::ViewController>();
    // The host is captured weakly, so the wait does not keep it alive.
    dispatch::main().asyncAfter(after, [host] { runReviewRule(host.lock()); });
}

} // namespace vayuna
