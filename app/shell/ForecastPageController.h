#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "declarative/AnyView.h"
#include "declarative/HostingController.h"
#include "graphics/EdgeInsets.h"
#include "ui/NibOwner.h"
#include "ui/Storyboard.h"

#include "stratocore/Stratocore.h"

#include "backgrounds/CustomImageButton.h"
#include "shell/BaseViewController.h"
#include "shell/ScreenProtocols.h"

namespace vayuna {

/// What the daily and the weekly page share: a forecast list hosted in the scene's container over the
/// whole page, and the shared background tinted while the page shows. Built from its scene in the "Main"
/// storyboard (outlet "swiftUIContainer"); the pages own their hosted list.
class ForecastPageController : public BaseViewController,
                               public ui::NibOwner,
                               public Shadowable,
                               public ExportHost {
public:
    const std::shared_ptr<stratocore::Stratocore>& manager() const { return manager_; }
    /// The hosted list, once the view has loaded.
    const std::shared_ptr<declarative::HostingController>& forecastHost() const { return host_; }
    /// The export button of the scene (outlet "exportButton", required).
    std::shared_ptr<CustomImageButton> exportButton() const { return exportButton_.lock(); }

    // Shadowable: the forecast pages have nothing to shadow.
    void applyShadows(bool) override {}
    // HidableScreenshotViews.
    std::vector<std::shared_ptr<ui::View>> screenshotHiddenViews() const override { return {}; }
    void exportButtonPressed(ui::Control& sender) override;

    // NibOwner.
    bool setOutlet(std::string_view name, std::shared_ptr<ui::View> view) override;
    std::function<void(ui::Control&)> action(std::string_view name) override;
    std::vector<std::string> requiredOutlets() const override { return {"exportButton"}; }

protected:
    ForecastPageController(std::string scene, std::shared_ptr<stratocore::Stratocore> manager, gfx::EdgeInsets insets);

    /// The list this page hosts.
    virtual declarative::AnyView makeForecastView() const = 0;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    std::string scene_;
    std::shared_ptr<stratocore::Stratocore> manager_;
    gfx::EdgeInsets insets_;
    std::weak_ptr<ui::View> swiftUIContainer_;
    std::weak_ptr<CustomImageButton> exportButton_;
    std::shared_ptr<declarative::HostingController> host_;
};

/// The page left of the main page ("first"): the hour-by-hour list.
class DailyForecastViewController final : public ForecastPageController {
public:
    /// Stops the program: a page needs its manager.
    static std::shared_ptr<DailyForecastViewController> create(const ui::Coder& coder);
    static std::shared_ptr<DailyForecastViewController> create(const ui::Coder& coder,
                                                               std::shared_ptr<stratocore::Stratocore> manager);

    std::vector<std::shared_ptr<ui::View>> colorableViews() const override { return {}; }
    /// Tints the export button at once.
    void applyTextColor(const gfx::Color& color) override;

protected:
    void viewWillAppear(bool animated) override;

private:
    explicit DailyForecastViewController(std::shared_ptr<stratocore::Stratocore> manager);
    declarative::AnyView makeForecastView() const override;
};

/// The page right of the main page ("third"): the weekly list. Light status bar.
class WeeklyForecastViewController final : public ForecastPageController {
public:
    /// Stops the program: a page needs its manager.
    static std::shared_ptr<WeeklyForecastViewController> create(const ui::Coder& coder);
    static std::shared_ptr<WeeklyForecastViewController> create(const ui::Coder& coder,
                                                                std::shared_ptr<stratocore::Stratocore> manager);

    ui::StatusBarStyle preferredStatusBarStyle() const override { return ui::StatusBarStyle::lightContent; }
    std::vector<std::shared_ptr<ui::View>> colorableViews() const override;
    /// Tints the export button at once, as each appearance does with the manager's text colour.
    void applyTextColor(const gfx::Color& color) override;

protected:
    void viewWillAppear(bool animated) override;

private:
    explicit WeeklyForecastViewController(std::shared_ptr<stratocore::Stratocore> manager);
    declarative::AnyView makeForecastView() const override;
};

} // namespace vayuna
