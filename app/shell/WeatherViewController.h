#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "declarative/HostingController.h"
#include "foundation/Date.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Result.h"
#include "services/network/PathMonitor.h"
#include "ui/NibOwner.h"
#include "ui/Storyboard.h"

#include "stratocore/Stratocore.h"

#include "backgrounds/CustomImageButton.h"
#include "shell/BaseViewController.h"
#include "shell/LocationManager.h"
#include "shell/LocationManagerDelegate.h"
#include "shell/ScreenProtocols.h"
#include "views/CurrentWeatherDelegate.h"

namespace ui {
class AlertController;
}

namespace vayuna {

/// The main page ("second", in the middle): hosts the current-conditions panel and is the page that asks
/// for weather. It requests when it loads, refreshes 0.8 s after each return to the foreground and when
/// the network comes back (each at most once a minute), shows "Cannot retrieve data" when a request
/// fails and, after each update, sets the background state and the formatters' zone and schedules the
/// review prompt and the promotion. Owned by the root page controller; every deferred closure holds the
/// page weakly, except a request's completion, which keeps it until it has run.
class WeatherViewController final : public BaseViewController,
                                    public ui::NibOwner,
                                    public CurrentWeatherDelegate,
                                    public Shadowable,
                                    public ExportHost,
                                    public WeatherRequestor,
                                    public LocationManagerDelegate,
                                    public AdHosting {
public:
    /// How long after the foreground notification the refresh check runs.
    static constexpr double foregroundRefreshDelay = 0.8;
    /// A throttled refresh runs only when more than this many seconds passed since the last one.
    static constexpr double refreshInterval = 60;
    /// After an update: the after-update tasks start this much later, then the review prompt and the
    /// promotion check follow after their own delays.
    static constexpr double afterUpdateDelay = 0.9;
    static constexpr double reviewDelay = 2.0;
    static constexpr double promotionDelay = 3.0;

    /// Stops the program: the page needs its manager.
    static std::shared_ptr<WeatherViewController> create(const ui::Coder& coder);
    static std::shared_ptr<WeatherViewController> create(const ui::Coder& coder,
                                                         std::shared_ptr<stratocore::Stratocore> manager);
    ~WeatherViewController() override;

    // LocationManagerDelegate: the weather source, the answer's handling and the alert.
    std::shared_ptr<stratocore::Stratocore> manager() const override { return manager_; }
    void handleWeatherResult(foundation::Result<stratocore::WeatherData> result) override;
    void presentAlert(const std::shared_ptr<ui::AlertController>& alert) override;
    /// The location component, made on first use: the weather of the device's position.
    const std::shared_ptr<LocationManager>& locationManager() override;
    /// The hosted panel, once the page has appeared.
    const std::shared_ptr<declarative::HostingController>& panelHost() const { return panel_; }
    /// When the last throttled refresh ran (the distant past until one has).
    foundation::Date lastRequestDate() const { return lastRequestDate_; }

    /// Installed by the root page controller: redraws the shared background.
    std::function<void()> updateBackground;
    /// Run by the change-image and the memories buttons when installed.
    std::function<void()> showDashboard;
    std::function<void()> memoriesPressed;

    /// The scene's buttons (outlets "changeImageButton", "exportButton", "memoriesButton", required).
    std::shared_ptr<CustomImageButton> changeImageButton() const { return changeImageButton_.lock(); }
    std::shared_ptr<CustomImageButton> exportButton() const { return exportButton_; }
    std::shared_ptr<CustomImageButton> memoriesButton() const { return memoriesButton_; }

    /// Asks for the weather of the saved city, or of the device's location when no city is saved or
    /// no source knows where the saved one lies.
    void refreshWeather();
    /// The throttled refresh: runs `refreshWeather` when more than a minute passed since the last one.
    void connectivityRestored();

    // CurrentWeatherDelegate.
    void presentChangeCity() override;
    // Colorable, Shadowable.
    std::vector<std::shared_ptr<ui::View>> colorableViews() const override;
    void applyTextColor(const gfx::Color& color) override;
    void applyShadows(bool) override {}
    // HidableScreenshotViews, ExportHost.
    std::vector<std::shared_ptr<ui::View>> screenshotHiddenViews() const override { return {}; }
    void exportButtonPressed(ui::Control& sender) override;
    // NibOwner.
    bool setOutlet(std::string_view name, std::shared_ptr<ui::View> view) override;
    std::function<void(ui::Control&)> action(std::string_view name) override;
    std::vector<std::string> requiredOutlets() const override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    explicit WeatherViewController(std::shared_ptr<stratocore::Stratocore> manager);

    void setupOnLoad();
    /// Watches the network on a queue of its own; a satisfied path runs the throttled refresh here.
    void startNetworkMonitor();
    void setupPanel();
    void applyWeatherData(const stratocore::WeatherData& data);
    void scheduleAfterUpdateTasks();
    void showCrossPromotion();
    std::shared_ptr<ui::AlertController> makePromotionAlert();
    /// Runs `action` on the page after `delay` seconds on the main queue, unless the page is gone.
    void afterDelay(double delay, std::function<void(WeatherViewController&)> action);

    std::shared_ptr<stratocore::Stratocore> manager_;
    std::weak_ptr<ui::View> swiftUIContainer_;
    std::weak_ptr<CustomImageButton> changeImageButton_;
    std::shared_ptr<CustomImageButton> exportButton_;
    std::shared_ptr<CustomImageButton> memoriesButton_;
    std::shared_ptr<declarative::HostingController> panel_;
    foundation::Date lastRequestDate_ = foundation::Date::distantPast();
    foundation::NotificationCenter::Observer foregroundObserver_;
    std::unique_ptr<net::PathMonitor> networkMonitor_;
    std::shared_ptr<LocationManager> locationManager_;
};

} // namespace vayuna
