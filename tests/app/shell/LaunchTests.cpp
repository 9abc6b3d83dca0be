/*
 * Tests the launch bookkeeping in AppDelegate and the review rule in ReviewHosting. The fixture
 * pins the bundle version to "3.0". Each launch() moves the test driver one virtual day on and
 * records the console lines that registerAppLaunch prints. Teardown clears stored state, puts back
 * the info dictionary and resets the appearance proxies that didFinishLaunching changes. The
 * review tests write the first-launch date, the last review date, the per-version count and the
 * submitted flag straight into storage. They then call requestReviewIfAppropriate and advance the
 * driver across its delay to see whether a request was recorded.
 */
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/Bundle.h"
#include "ui/AlertController.h"
#include "ui/Appearance.h"
#include "ui/PageControl.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewHeaderFooterView.h"

#include "ShellTestSupport.h"
#include "shell/AppDelegate.h"
#include "shell/ReviewHosting.h"
#include "support/TestEnvironment.h"

namespace {

using foundation::Date;
using vayuna::AppSettings;

// One day in seconds, used both as the driver step and as the review rule's bound.
constexpr double day = 86400;

/// Launches on a device of its own, one virtual day apart, at version "3.0".
class LaunchTest : public ::testing::Test {
protected:
    // Runs after the members are initialised, so originalInfo_ already holds the dictionary from
    // before this override.
    LaunchTest() { foundation::Bundle::main()->setInfoDictionary({{"CFBundleShortVersionString", "3.0"}}); }
    ~LaunchTest() override {
        shell_test::StoredState::clear();
        foundation::Bundle::main()->setInfoDictionary(originalInfo_);
        // The launch test makes page controls and tables clear through these proxies, so they are
        // reset to keep that out of other tests.
        resetAppearance();
    }
    // Covers each appearance proxy class the launch test checks.
    static void resetAppearance() {
        ui::Appearance<ui::PageControl>::reset();
        ui::Appearance<ui::TableView>::reset();
        ui::Appearance<ui::TableViewCell>::reset();
        ui::Appearance<ui::TableViewHeaderFooterView>::reset();
    }
    // The clock moves before the launch is registered, so the first launch is stamped one day
    // after the test started.
    std::vector<std::string> launch() {
        driver.advance(day);
        testing_support::ConsoleCapture console;
        vayuna::AppDelegate::registerAppLaunch();
        return console.lines();
    }
    static std::optional<Date> storedFirstLaunch() {
        return shell_test::StoredState::standard()->date(AppSettings::firstAppLaunchKey);
    }

    dispatch::TestDriver driver;
    shell_test::StoredState stored;
    // Captured during member initialisation, before the constructor body replaces the info
    // dictionary.
    foundation::PropertyList::Dictionary originalInfo_ = foundation::Bundle::main()->infoDictionary();
};

TEST_F(LaunchTest, TheFirstLaunchCountsOnceAndPrintsTheCurrentDateAsTheFirstLaunch) {
    const auto lines = launch();
    EXPECT_THAT(lines, ::testing::ElementsAre("APP LAUNCH COUNT GLOBAL: 1",
                                              "APP LAUNCH COUNT FOR VERSION appLaunchCount-3.0: 1",
                                              "FIRST APP LAUNCH: " + Date::now().description()));
    EXPECT_EQ(storedFirstLaunch(), Date::now());
    EXPECT_EQ(AppSettings::launchCountForVersion(), 1);
}

// Launch by launch: what "firstAppLaunch" holds afterwards and what its console line printed before.
TEST_F(LaunchTest, TheFirstLaunchDateIsKeptUntilTheEleventhLaunchForgetsIt) {
    // Matches the day that launch() advances before the first registration.
    const Date first = Date::now().addingTimeInterval(day); // the first launch comes one day on
    struct Row {
        int launch;
        Date stored;
        Date printed;
    };
    // Launches 1 to 10 keep the first date. The 11th stores the distant past but still prints the
    // old date, because the line is printed before the date is replaced. The 12th prints the
    // distant past.
    const std::vector<Row> rows{{1, first, first},
                                {2, first, first},
                                {10, first, first},
                                {11, Date::distantPast(), first},
                                {12, Date::distantPast(), Date::distantPast()}};
    int launches = 0;
    for (const auto& row : rows) {
        std::vector<std::string> lines;
        // Launches continue until the row's count is reached; only the last launch's lines are
        // kept and checked.
        while (launches < row.launch) {
            lines = launch();
            ++launches;
        }
        SCOPED_TRACE(row.launch);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "APP LAUNCH COUNT GLOBAL: " + std::to_string(row.launch));
        EXPECT_EQ(lines[1], "APP LAUNCH COUNT FOR VERSION appLaunchCount-3.0: " + std::to_string(row.launch));
        EXPECT_EQ(lines[2], "FIRST APP LAUNCH: " + row.printed.description());
        EXPECT_EQ(storedFirstLaunch(), row.stored);
    }
}

// After three launches at 3.0, the switch to 3.1 makes the global count 4 and starts a new
// per-version key at 1. The 3.0 count and the first-launch date are left untouched.
TEST_F(LaunchTest, ANewVersionStartsItsOwnCountWhileTheGlobalOneGoesOn) {
    for (int i = 0; i < 3; ++i) {
        (void)launch();
    }
    const auto firstLaunch = storedFirstLaunch();
    foundation::Bundle::main()->setInfoDictionary({{"CFBundleShortVersionString", "3.1"}});
    const auto lines = launch();
    EXPECT_EQ(lines[0], "APP LAUNCH COUNT GLOBAL: 4");
    EXPECT_EQ(lines[1], "APP LAUNCH COUNT FOR VERSION appLaunchCount-3.1: 1");
    EXPECT_EQ(storedFirstLaunch(), firstLaunch);
    EXPECT_EQ(shell_test::StoredState::standard()->integer("appLaunchCount-3.0"), 3);
    (void)shell_test::StoredState::standard()->removeObject("appLaunchCount-3.0");
}

// A single didFinishLaunching both counts a launch and installs the clear appearance. The later
// activation, 30 seconds on, stores the launch date as the time at that moment.
TEST_F(LaunchTest, LaunchingSetsClearPageControlsAndTablesAndEachActivationIsStored) {
    vayuna::AppDelegate delegate;
    testing_support::ConsoleCapture console;
    EXPECT_TRUE(delegate.didFinishLaunching(ui::Application::shared()));
    EXPECT_EQ(AppSettings::appLaunchCount(), 1);
    EXPECT_EQ(ui::PageControl::create()->backgroundColor(), gfx::Color::clear());
    const auto table = ui::TableView::create();
    EXPECT_EQ(table->backgroundColor(), gfx::Color::clear());
    EXPECT_EQ(table->separatorColor(), gfx::Color::clear());
    const auto cell = ui::TableViewCell::create();
    EXPECT_EQ(cell->backgroundColor(), gfx::Color::clear());
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::none);
    EXPECT_EQ(ui::TableViewHeaderFooterView::create()->tintColor(), gfx::Color::clear());

    driver.advance(30);
    delegate.didBecomeActive(ui::Application::shared());
    EXPECT_EQ(stratocore::DataPersistor::appLaunchDate(), Date::now());
}

// MARK: The review rule

class ReviewHost final : public ui::ViewController, public vayuna::ReviewHosting {
public:
    // Hosts are held through shared_ptr so that a test can drop the last reference while a request
    // is still pending.
    static std::shared_ptr<ReviewHost> create() { return std::shared_ptr<ReviewHost>(new ReviewHost()); }
};

// The spans are seconds measured back from the moment the rule runs. An empty sinceLastReview
// means no earlier request is stored. asks is whether a request should be recorded.
struct ReviewCase {
    const char* what;
    double sinceFirstLaunch;
    std::optional<double> sinceLastReview;
    std::int64_t versionLaunches;
    bool alreadySubmitted;
    bool asks;
};

// Derives from LaunchTest so each case gets the driver, the stored state and the version "3.0".
class ReviewRuleTest : public LaunchTest, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(ReviewRuleTest, AsksOnlyWhenEveryBoundIsPassedStrictly) {
    const auto& row = GetParam();
    const auto defaults = shell_test::StoredState::standard();
    // The spans are measured when the rule runs, two seconds on.
    const Date ruleRuns = Date::now().addingTimeInterval(2.0);
    // Storing the date relative to ruleRuns makes the span exact when the check happens. For
    // example, the "exactly one day" row stores ruleRuns minus 86400, which is not more than a
    // day, so no request is made.
    ASSERT_TRUE(defaults->set(AppSettings::firstAppLaunchKey, ruleRuns.addingTimeInterval(-row.sinceFirstLaunch)));
    if (row.sinceLastReview) {
        AppSettings::setLastReviewDate(ruleRuns.addingTimeInterval(-*row.sinceLastReview));
    }
    AppSettings::setLaunchCountForVersion(row.versionLaunches);
    ASSERT_TRUE(defaults->set(AppSettings::alreadySubmittedReviewKey(), row.alreadySubmitted));
    // The value before the request, which the non-asking rows and the early check compare against.
    const auto before = AppSettings::lastReviewDate();

    const auto host = ReviewHost::create();
    host->requestReviewIfAppropriate(2.0);
    // 1.99 s plus 0.01 s reaches the 2 s delay exactly, proving nothing happens one step before
    // it.
    driver.advance(1.99);
    EXPECT_EQ(AppSettings::lastReviewDate(), before) << "nothing before the delay";
    driver.advance(0.01);

    // A request stamps the current time as the last review and sets the submitted flag. Otherwise
    // both keep the values written above.
    if (row.asks) {
        EXPECT_EQ(AppSettings::lastReviewDate(), Date::now());
        EXPECT_TRUE(AppSettings::alreadySubmittedReview());
    } else {
        EXPECT_EQ(AppSettings::lastReviewDate(), before);
        EXPECT_EQ(AppSettings::alreadySubmittedReview(), row.alreadySubmitted);
    }
}

// Each bound is tried just past its limit and exactly at it: one day since the first launch, 20
// days since the last request, more than one launch of the version, and no earlier submission.
INSTANTIATE_TEST_SUITE_P(
    Bounds, ReviewRuleTest,
    ::testing::Values(ReviewCase{"all conditions hold", day + 1, std::nullopt, 2, false, true},
                      ReviewCase{"exactly one day since the first launch", day, std::nullopt, 2, false, false},
                      ReviewCase{"the last request 20 days and 1 s ago", day + 1, 20 * day + 1, 2, false, true},
                      ReviewCase{"the last request exactly 20 days ago", day + 1, 20 * day, 2, false, false},
                      ReviewCase{"the first launch of this version", day + 1, std::nullopt, 1, false, false},
                      ReviewCase{"already asked in this version", day + 1, std::nullopt, 5, true, false}),
    [](const auto& info) {
        // gtest accepts only alphanumeric characters and underscores in parameter names, so the
        // description is stripped down; for example "all conditions hold" becomes
        // "allconditionshold".
        std::string name = info.param.what;
        // The cast keeps std::isalnum defined for characters whose char value is negative.
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    });

// A first launch in the distant past and two launches of this version pass every bound, so only
// the presentation and the host's lifetime decide the outcome.
TEST_F(LaunchTest, TheReviewWaitsWhileItsHostPresentsAndStillRunsOnceTheHostIsGone) {
    ASSERT_TRUE(shell_test::StoredState::standard()->set(AppSettings::firstAppLaunchKey, Date::distantPast()));
    AppSettings::setLaunchCountForVersion(2);

    auto host = ReviewHost::create();
    // false presents the alert without animation, so it is already presented when the request
    // runs.
    ASSERT_TRUE(host->present(ui::AlertController::create("Busy", "", ui::AlertControllerStyle::alert), false));
    host->requestReviewIfAppropriate(0);
    driver.advance(0.1);
    EXPECT_FALSE(AppSettings::lastReviewDate()) << "nothing while a screen is presented";

    // Replacing the busy host drops it; the new host has nothing presented.
    host = ReviewHost::create();
    host->requestReviewIfAppropriate(1);
    // The host is released before its one-second delay runs out, yet the request is still recorded
    // once the delay passes.
    host.reset();
    driver.advance(1);
    EXPECT_EQ(AppSettings::lastReviewDate(), Date::now());
}

} // namespace
