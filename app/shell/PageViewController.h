#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "graphics/Image.h"
#include "graphics/Rect.h"
#include "ui/PageViewController.h"
#include "ui/Storyboard.h"

#include "stratocore/Stratocore.h"

#include "backgrounds/BackgroundViewController.h"
#include "backgrounds/DashboardDelegate.h"
#include "backgrounds/ImageMenu.h"
#include "backgrounds/ImageMenuDelegate.h"
#include "backgrounds/ImageWeatherType.h"
#include "shell/BaseViewController.h"
#include "shell/MemoriesSnapshot.h"
#include "shell/ReviewHosting.h"
#include "shell/ScreenProtocols.h"

namespace vayuna {

class WeatherViewController;

/// The root of the screens (the "Main" storyboard's initial scene): the daily, main and weekly pages in
/// that order, the main page shown first, swiping on phones only, and the page the background editor
/// recolours. Also the host of the shared background behind the pages.
///
/// Owns the pages (as `orderedViewControllers`), the background controller and the background editor
/// (rebuilt by `resetMenus`, lent to every page); the closures it installs into them hold it weakly.
/// Lives as long as the process. Main thread only.
class PageViewController final : public ui::PageViewController,
                                 public ui::PageViewControllerDataSource,
                                 public ui::PageViewControllerDelegate,
                                 public HidableScreenshotViews,
                                 public ImageMenuDelegate,
                                 public DashboardDelegate {
public:
    /// The page the background editor recolours: an export host with a shadow switch.
    struct Foreground {
        std::weak_ptr<ui::ViewController> page;
        ExportHost* exportHost = nullptr;
        Shadowable* shadowable = nullptr;
    };

    /// With the shared weather source.
    static std::shared_ptr<PageViewController> create(const ui::Coder& coder);
    /// With another weather source (hosts and tests).
    static std::shared_ptr<PageViewController> create(const ui::Coder& coder,
                                                      std::shared_ptr<stratocore::Stratocore> manager);

    const std::shared_ptr<stratocore::Stratocore>& manager() const { return manager_; }
    /// [daily, main, weekly] once the view has loaded.
    const std::vector<std::shared_ptr<BaseViewController>>& orderedViewControllers() const { return pages_; }
    std::shared_ptr<WeatherViewController> mainPage() const;
    /// The page the editor's text colour and shadows apply to; set once the view has loaded.
    std::shared_ptr<ui::ViewController> foregroundPage() const { return foreground_.page.lock(); }

    /// Turns swiping on or off on the paging scroll view.
    void setScrollingEnabled(bool enabled) override;
    /// A square of the smaller of the screen's width and 550 points, centred on the screen.
    gfx::Rect dashboardFrame() const override;
    /// The page control among the view's direct subviews, or a new one in no view.
    std::shared_ptr<ui::PageControl> pageControl();
    /// The whole pager drawn without its page control (the export picture); none once the pager is gone.
    std::optional<gfx::Image> snapshotForExport();

    /// Presents the memories screen over the pager drawn whole (page control included) with the demo list.
    void showMemories();

    /// The background controller behind the pages, made from the storyboard's "background" scene on first
    /// use and kept for the pager's life.
    std::shared_ptr<BackgroundViewController> backgroundController();
    /// Shows the main screen's picture for the current weather in the background.
    void updateBackground();
    /// The condition whose background the pages show: all conditions while a single background is in
    /// effect, else the current weather's.
    ImageWeatherType backgroundWeatherType() const override;
    /// A forecast page appeared (true) or is leaving (false): unless the editor's blur slider is above 0,
    /// the background blurs a little while the page shows; the uniform tint fades with the argument.
    void tintToUniform(bool uniform);

    /// The editor of the main screen's set, made on first use for the condition the pages show.
    std::shared_ptr<ImageMenu> imageMenu() override;
    /// The condition dashboard, made on first use for the condition the pages show.
    std::shared_ptr<Dashboard> dashboardMenu() override;
    /// Hides the editor and closes the dashboard, resets the background, fades both out over 0.1 s and
    /// then rebuilds them (for the current size) and hands the new editor to every page.
    void resetMenus();

    // ImageMenuDelegate.
    std::shared_ptr<ChangeableBackground> changeableBackground() override { return backgroundController(); }
    std::shared_ptr<Shadowable> changeableForeground() override;
    bool foregroundShowsStoredBlur() override;
    ui::ViewController& hostController() override { return *this; }
    bool hostsDashboard() const override { return true; }
    void hideImageMenu() override;
    bool present(const std::shared_ptr<ui::ViewController>& controller, bool animated,
                 Completion completion = {}) override {
        return ui::PageViewController::present(controller, animated, std::move(completion));
    }

    // DashboardDelegate.
    std::shared_ptr<ui::View> dashboardHostView() override { return view(); }
    /// The main page's change-image button.
    std::shared_ptr<ui::View> dashboardSourceButton() override;
    std::weak_ptr<DashboardDelegate> weakDashboardHost() override;
    std::shared_ptr<ui::View> makeDashboardOverlay(std::function<void()> dismissHandler) override;
    void setImageMenuHostType(PickerHostType type) override { imageMenu()->hostType = type; }
    bool imageMenuShown() override { return imageMenu()->isVisible; }
    void setImageMenuShown(bool shown) override;
    void updateImageMenuTitle() override { imageMenu()->updateTitle(); }
    void refreshImageMenuControls() override { imageMenu()->refreshControls(); }

    ui::StatusBarStyle preferredStatusBarStyle() const override { return ui::StatusBarStyle::lightContent; }
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;

    // PageViewControllerDataSource.
    std::shared_ptr<ui::ViewController> viewControllerBefore(ui::PageViewController&, ui::ViewController& page) override;
    std::shared_ptr<ui::ViewController> viewControllerAfter(ui::PageViewController&, ui::ViewController& page) override;
    std::optional<int> presentationCount(ui::PageViewController&) override;
    int presentationIndex(ui::PageViewController& pager) override;
    // PageViewControllerDelegate.
    void willTransitionTo(ui::PageViewController&, const std::vector<std::shared_ptr<ui::ViewController>>& pending) override;
    void didFinishAnimating(ui::PageViewController&, bool finished,
                            const std::vector<std::shared_ptr<ui::ViewController>>& previous, bool completed) override;
    // HidableScreenshotViews.
    std::vector<std::shared_ptr<ui::View>> screenshotHiddenViews() const override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillTransition(gfx::Size size) override;
    void viewDidLayoutSubviews() override;
    std::weak_ptr<ImageMenuDelegate> weakHost() override;
    void didDismissImageMenuFromOverlay() override;

private:
    explicit PageViewController(std::shared_ptr<stratocore::Stratocore> manager);

    void setupViewControllers();
    void configureMainScreen(WeatherViewController& page);
    void enablePaging();
    /// The end of `resetMenus`: takes the faded menu `old` (with its catcher and confirm button) out of
    /// the view and makes a new one for the same slot.
    void rebuildMenus(const std::shared_ptr<ImageMenu>& old);
    /// The end of `resetMenus` for the dashboard: a new one for the old one's host type. When the old
    /// one could not close (it was opening), paging and the change-image button come back here.
    void rebuildDashboard(const std::shared_ptr<Dashboard>& old, bool closeRefused);
    /// Makes `page` the editor's foreground when it is an export host with a shadow switch.
    bool setForeground(const std::shared_ptr<ui::ViewController>& page);
    std::optional<std::size_t> indexOf(const ui::ViewController& page) const;
    /// Whether the editor's blur slider sets no blur, so the pages' uniform blur steps in.
    bool blurSliderIsOff();

    std::vector<std::shared_ptr<BaseViewController>> pages_;
    std::shared_ptr<stratocore::Stratocore> manager_;
    Foreground foreground_;
    std::shared_ptr<BackgroundViewController> background_;
    std::shared_ptr<ImageMenu> imageMenu_;
    std::shared_ptr<Dashboard> dashboard_;
    // Handed to the memories screen; nothing adds to it.
    MemoriesSnapshots memoriesDemoImages_;
};

} // namespace vayuna
