/*
 * Answers two life-cycle events. When launching finishes it sets clear appearance defaults for
 * page controls and tables, then counts the launch globally and per version in user defaults and
 * keeps the first-launch date. On every activation it stores the current date through the
 * persistor. The launch checks reread counts after writing them, so they include the current
 * launch.
 */
#include "shell/AppDelegate.h"

#include <string>

#include "foundation/Console.h"
#include "foundation/Date.h"
#include "foundation/UserDefaults.h"
#include "ui/Appearance.h"
#include "ui/PageControl.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewHeaderFooterView.h"

#include "stratocore/DataPersistor.h"

#include "shell/AppSettings.h"

namespace vayuna {

namespace {

// From this launch on the first launch counts as long ago, so the review's one-day wait always holds.
constexpr std::int64_t launchesThatForgetTheFirstLaunch = 11;

} // namespace

bool AppDelegate::didFinishLaunching(ui::Application&) {
    configureAppearance();
    return true;
}

// Runs on every activation, not only at launch; the persistor's result is ignored.
void AppDelegate::didBecomeActive(ui::Application&) {
    (void)stratocore::DataPersistor::setAppLaunchDate(foundation::Date::now());
}

void AppDelegate::configureAppearance() {
    ui::Appearance<ui::PageControl>::setBackgroundColor(gfx::Color::clear());
    ui::Appearance<ui::TableView>::setBackgroundColor(gfx::Color::clear());
    ui::Appearance<ui::TableView>::setSeparatorColor(gfx::Color::clear());
    ui::Appearance<ui::TableViewCell>::setBackgroundColor(gfx::Color::clear());
    ui::Appearance<ui::TableViewHeaderFooterView>::setTintColor(gfx::Color::clear());
    ui::Appearance<ui::TableViewCell>::setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    // Because configureAppearance calls this, launches are counted once per didFinishLaunching.
    registerAppLaunch();
}

void AppDelegate::registerAppLaunch() {
    const auto defaults = foundation::UserDefaults::standard();
    // A missing count reads as 0, so the very first launch stores 1.
    const std::int64_t launches = AppSettings::appLaunchCount() + 1;
    (void)defaults->set(AppSettings::appLaunchCountKey, launches);
    const std::int64_t versionLaunches = AppSettings::launchCountForVersion() + 1;
    AppSettings::setLaunchCountForVersion(versionLaunches);

    foundation::print("APP LAUNCH COUNT GLOBAL: " + std::to_string(launches));
    // The key includes the version string, so each version's count starts from zero.
    foundation::print("APP LAUNCH COUNT FOR VERSION " + AppSettings::launchCountForVersionKey() + ": " +
                      std::to_string(versionLaunches));
    // On the very first launch no date is stored yet, so this prints the fallback, the current
    // time.
    foundation::print("FIRST APP LAUNCH: " + AppSettings::firstAppLaunch().description());

    // Rereads the count just written; on the first launch it is 1, so the first-launch date is set
    // to now.
    if (AppSettings::appLaunchCount() < 2) {
        (void)defaults->set(AppSettings::firstAppLaunchKey, foundation::Date::now());
    }
    // E.g. at the eleventh launch and every later one, the date is rewritten to the distant past.
    if (AppSettings::appLaunchCount() >= launchesThatForgetTheFirstLaunch) {
        (void)defaults->set(AppSettings::firstAppLaunchKey, foundation::Date::distantPast());
    }
}

} // namespace vayuna
