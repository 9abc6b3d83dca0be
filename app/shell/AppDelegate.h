#pragma once

#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"

namespace vayuna {

/// The application's answers to its life cycle: when launching finishes, the appearance defaults of
/// page controls and tables, then the launch bookkeeping; on every activation, the date through the
/// framework's persistence. The runner holds it for the whole run.
class AppDelegate final : public ui::ApplicationDelegate {
public:
    bool didFinishLaunching(ui::Application& application) override;
    void didBecomeActive(ui::Application& application) override;

    /// Clear page controls, tables, cells and header tints, cells without selection; then `registerAppLaunch`.
    static void configureAppearance();
    /// Counts this launch globally and for the running version, prints the three launch lines and keeps
    /// "firstAppLaunch": set to now below two launches, to the distant past from the eleventh on.
    static void registerAppLaunch();
};

} // namespace vayuna
