/*
 * Runs the main weather page from nib loading to each weather update. The "second" layout fills
 * the buttons and container through `setOutlet`, and the named actions are wired to weak closures.
 * Loading starts the first request, a foreground observer and a network monitor. The panel is
 * embedded on first appearance. Every request ends in `handleWeatherResult`: success sets the
 * background and formatter zones, then schedules the review prompt and the promotion check, and
 * failure shows an alert. The foreground and network paths share `lastRequestDate_`, so between
 * them they trigger at most one request a minute.
 */
#include "shell/WeatherViewController.h"

#include "dispatch/Queue.h"
#include "dispatch/SerialQueue.h"
#include "foundation/Console.h"
#include "foundation/TimeZone.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/Device.h"
#include "ui/ImageView.h"
#include "ui/LayoutConstraint.h"
#include "ui/Label.h"
#include "ui/NibRegistry.h"

#include "backgrounds/BackgroundImageStore.h"
#include "backgrounds/PulseHint.h"
#include "graphics/ImageAssetCatalogue.h"
#include "device/URLOpener.h"
#include "shell/AppSettings.h"
#include "shell/ChangeCityViewController.h"
#include "shell/StoreApp.h"
#include "shell/ExportAction.h"
#include "shell/Formatters.h"
#include "shell/HostedView.h"
#include "shell/SavedCityLocation.h"
#include "shell/ViewExtensions.h"
#include "views/CurrentWeatherView.h"

namespace vayuna {

namespace {

// Each of the panel's four blocks is given this height.
constexpr double panelBlockHeight = 160;
// If the device can open this URL, the promotion is never shown.
constexpr std::string_view promotedAppURL = "nbrush:";
// Launch counts below this value skip the promotion. For example, the third launch has count 3,
// which is below 4, so nothing is shown.
constexpr std::int64_t promotionFromLaunch = 4;
constexpr double promotionIconSide = 120;
constexpr double promotionIconCentreY = 120;
// Button i sits at x = 16 + i × (32 + 14): 16, 62 and 108.
constexpr double buttonSide = 32;
constexpr double buttonMargin = 16;
constexpr double buttonSpacing = 14;

// Calling an empty `std::function` throws, so this guard turns hooks the root controller never
// installed into no-ops.
void runIfSet(const std::function<void()>& closure) {
    if (closure) {
        closure();
    }
}

} // namespace

// Always stops the program, so no page is ever built without a manager.
std::shared_ptr<WeatherViewController> WeatherViewController::create(const ui::Coder&) {
    foundation::fatalError("Wrong initializer used");
}

// The constructor is private, so the page is built with `new` here rather than through
// `make_shared`.
std::shared_ptr<WeatherViewController> WeatherViewController::create(const ui::Coder&,
                                                                     std::shared_ptr<stratocore::Stratocore> manager) {
    return std::shared_ptr<WeatherViewController>(new WeatherViewController(std::move(manager)));
}

WeatherViewController::WeatherViewController(std::shared_ptr<stratocore::Stratocore> manager)
    : manager_(std::move(manager)) {}

WeatherViewController::~WeatherViewController() = default;

// The cast is done once for all names. A button outlet given a view that is not a
// `CustomImageButton` returns false, just like an unknown name. The container accepts any view and
// is kept weakly.
bool WeatherViewController::setOutlet(std::string_view name, std::shared_ptr<ui::View> view) {
    const auto button = std::dynamic_pointer_cast<CustomImageButton>(view);
    if (name == "swiftUIContainer") {
        swiftUIContainer_ = view;
    } else if (name == "changeImageButton" && button) {
        changeImageButton_ = button;
    } else if (name == "exportButton" && button) {
        exportButton_ = button;
    } else if (name == "memoriesButton" && button) {
        memoriesButton_ = button;
    } else {
        return false;
    }
    return true;
}

// The container outlet is absent from this list, so a layout without it still loads; `setupPanel`
// then gets an empty lock.
std::vector<std::string> WeatherViewController::requiredOutlets() const {
    return {"changeImageButton", "exportButton", "memoriesButton"};
}

// Captureless lambdas convert to the plain function pointer. An unknown name yields an empty
// function.
std::function<void(ui::Control&)> WeatherViewController::action(std::string_view name) {
    using Action = void (*)(WeatherViewController&, ui::Control&);
    Action run = nullptr;
    if (name == "imageChangePressed") {
        run = [](WeatherViewController& page, ui::Control&) { runIfSet(page.showDashboard); };
    } else if (name == "exportButtonPressed") {
        run = [](WeatherViewController& page, ui::Control& sender) { page.exportButtonPressed(sender); };
    } else if (name == "memoriesPressed") {
        run = [](WeatherViewController& page, ui::Control&) { runIfSet(page.memoriesPressed); };
    } else {
        return {};
    }
    // The returned closure holds the page weakly, so a control never keeps it alive and a tap
    // after the page is gone does nothing. The lock is cast back from the base class.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    return [weak, run](ui::Control& sender) {
        if (const auto self = std::static_pointer_cast<WeatherViewController>(weak.lock())) {
            run(*self, sender);
        }
    };
}

// The three buttons stand in a row at the top left, clear of the panel's own controls at the right.
void WeatherViewController::viewDidLayoutSubviews() {
    // Frames are set on every layout pass, so they follow safe-area changes. For example, a top
    // inset of 47 puts all three buttons at y = 63.
    const auto root = view();
    double x = buttonMargin;
    const double y = root->safeAreaInsets().top + buttonMargin;
    for (const auto& button : {changeImageButton(), exportButton(), memoriesButton()}) {
        button->setFrame({{x, y}, {buttonSide, buttonSide}});
        x += buttonSide + buttonSpacing;
    }
}

void WeatherViewController::loadView() {
    // Loading the "second" layout calls `setOutlet` and `action` for each connection it names.
    loadLayout(*this, "second");
}

void WeatherViewController::viewDidLoad() {
    setupOnLoad();
}

void WeatherViewController::viewWillAppear(bool) {
    // The panel is built only once, on the first appearance, and later appearances reuse `panel_`.
    if (!panel_) {
        setupPanel();
    }
}

void WeatherViewController::setupPanel() {
    // The page is passed as a weak delegate, so the hosted panel cannot keep it alive.
    const std::weak_ptr<CurrentWeatherDelegate> delegate =
        std::static_pointer_cast<WeatherViewController>(shared_from_this());
    panel_ = embedHostedView(
        *this, CurrentWeatherView{manager_, delegate, ui::Device::current().isPad(), panelBlockHeight},
        swiftUIContainer_.lock());
}

void WeatherViewController::setupOnLoad() {
    // The first request does not stamp `lastRequestDate_`, which starts in the distant past. The
    // first throttled refresh after loading therefore always passes its check.
    refreshWeather();
    const std::weak_ptr<WeatherViewController> weak =
        std::static_pointer_cast<WeatherViewController>(shared_from_this());
    // The token is stored so the observation lasts as long as the page. Delivery happens on the
    // main queue, and the handler waits `foregroundRefreshDelay` before running the throttled
    // check.
    foregroundObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        foundation::Notification::Name::willEnterForeground, &dispatch::main(), [weak](const foundation::Notification&) {
            if (const auto self = weak.lock()) {
                self->afterDelay(foregroundRefreshDelay, [](WeatherViewController& page) { page.connectivityRestored(); });
            }
        });
    startNetworkMonitor();
    // The pulse hint is started on the change-image button only when it applies.
    if (pulseHintApplies()) {
        startPulseHint(changeImageButton());
    }
}

void WeatherViewController::startNetworkMonitor() {
    const std::weak_ptr<WeatherViewController> weak =
        std::static_pointer_cast<WeatherViewController>(shared_from_this());
    networkMonitor_ = net::PathMonitor::create();
    // This handler runs on the monitor's own serial queue. A lost path only logs. A satisfied path
    // moves to the main queue before touching the page, because `connectivityRestored` reads and
    // writes `lastRequestDate_` and starts requests.
    networkMonitor_->setPathUpdateHandler([weak](const net::Path& path) {
        if (path.status != net::PathStatus::satisfied) {
            foundation::systemLog("Connectivity lost");
            return;
        }
        dispatch::main().async([weak] {
            if (const auto self = weak.lock()) {
                self->connectivityRestored();
            }
        });
    });
    networkMonitor_->start(dispatch::SerialQueue::create("network-weather-monitor-queue"));
}

void WeatherViewController::afterDelay(double delay, std::function<void(WeatherViewController&)> action) {
    const std::weak_ptr<WeatherViewController> weak =
        std::static_pointer_cast<WeatherViewController>(shared_from_this());
    // Only a weak reference crosses the delay, so a page released in the meantime simply skips
    // `action`.
    dispatch::main().asyncAfter(delay, [weak, action = std::move(action)] {
        if (const auto self = weak.lock()) {
            action(*self);
        }
    });
}

// MARK: Requests

void WeatherViewController::refreshWeather() {
    // When no city is saved, or no coordinates are known for it, the location manager starts
    // updating instead of a request being made here.
    const auto city = stratocore::DataPersistor::loadLastLocation();
    const auto place = city ? savedCityCoordinates(*city) : std::nullopt;
    if (!place) {
        locationManager()->startUpdating();
        return;
    }
    // The completion captures the page strongly, so a request in flight keeps it alive until the
    // result is handled.
    auto self = std::static_pointer_cast<WeatherViewController>(shared_from_this());
    manager_->requestWeatherFor(place->latitude, place->longitude, *city, stratocore::InterfaceType::app,
                                [self](foundation::Result<stratocore::WeatherData> result) {
                                    self->handleWeatherResult(result);
                                });
}

void WeatherViewController::connectivityRestored() {
    const auto now = foundation::Date::now();
    // The comparison is strict. With the last stamp at t = 0, a call at t = 60 does nothing and a
    // call at t = 61 stamps and refreshes.
    if (now.timeIntervalSince(lastRequestDate_) > refreshInterval) {
        lastRequestDate_ = now;
        refreshWeather();
    }
}

// Created lazily with the page as its delegate. `shared_from_this` requires the page to be owned
// by a `shared_ptr`, as `create` ensures.
const std::shared_ptr<LocationManager>& WeatherViewController::locationManager() {
    if (!locationManager_) {
        locationManager_ = LocationManager::create(std::static_pointer_cast<WeatherViewController>(shared_from_this()));
    }
    return locationManager_;
}

void WeatherViewController::presentAlert(const std::shared_ptr<ui::AlertController>& alert) {
    (void)present(alert, true);
}

// Success goes straight to `applyWeatherData`. Failure shows the error's localized description
// with a single "Ok" action.
void WeatherViewController::handleWeatherResult(foundation::Result<stratocore::WeatherData> result) {
    if (result) {
        applyWeatherData(*result);
        return;
    }
    auto alert = ui::AlertController::create("Cannot retrieve data", result.error()->localizedDescription(),
                                             ui::AlertControllerStyle::alert);
    alert->addAction(ui::AlertAction::create("Ok", ui::AlertActionStyle::defaultStyle));
    presentAlert(alert);
}

void WeatherViewController::applyWeatherData(const stratocore::WeatherData& data) {
    // The same legacy icon string sets both the current image weather type and the default
    // background name before the background hook redraws.
    const std::string icon = data.currentLegacyIcon();
    setCurrentImageWeatherType(icon);
    setDefaultBackgroundName(icon);
    runIfSet(updateBackground);
    scheduleAfterUpdateTasks();
    // The hours and days are the forecast's place's; "Last updated" keeps to the device's own zone.
    const std::string zone = data.timeZoneIdentifier().value_or(foundation::TimeZone::current().identifier());
    setFormatterTimeZones(zone);
    stratocore::WeatherData::updateFormatters(zone);
}

void WeatherViewController::scheduleAfterUpdateTasks() {
    // For an update at time t, the review request runs at t + 0.9 and is given `reviewDelay`, and
    // the promotion check runs at t + 0.9 + 3.0 = t + 3.9.
    afterDelay(afterUpdateDelay, [](WeatherViewController& page) {
        page.requestReviewIfAppropriate(reviewDelay);
        page.afterDelay(promotionDelay, [](WeatherViewController& later) { later.showCrossPromotion(); });
    });
}

void WeatherViewController::showCrossPromotion() {
    // The promotion is skipped while anything is presented (for example, the error alert), when
    // the URL can be opened, or before the fourth launch.
    if (presentedViewController() || device::canOpenURL(promotedAppURL) ||
        AppSettings::appLaunchCount() < promotionFromLaunch) {
        return;
    }
    // Once a date is stored, the promotion never shows again.
    if (AppSettings::crossPromotionDate()) {
        foundation::print("Already showed the ad");
        return;
    }
    // The date is stored before presenting, so a presentation that does not appear is still not
    // retried.
    AppSettings::setCrossPromotionDate(foundation::Date::now());
    (void)present(makePromotionAlert(), true);
}

std::shared_ptr<ui::AlertController> WeatherViewController::makePromotionAlert() {
    // The line feeds leave room in the title for the icon laid over the alert.
    auto alert = ui::AlertController::create("Numbrush\n\n\n\n\n\n\n\n",
                                             "Check out my family game that helps kids practice their math skills",
                                             ui::AlertControllerStyle::alert);
    const auto box = alert->view();
    // A missing asset gives an empty image rather than failing.
    auto icon = ui::ImageView::create(gfx::ImageAssetCatalogue::shared().image("NumbrushIcon").value_or(gfx::Image()));
    icon->setMinificationFilter(ui::MinificationFilter::trilinear);
    icon->setBounds({{0, 0}, {promotionIconSide, promotionIconSide}});
    // The first centre uses the alert view's width at this moment; the constraint below then keeps
    // the icon centred horizontally on the alert view.
    icon->setCenter({box->bounds().size.width / 2, promotionIconCentreY});
    box->addSubview(icon);
    ui::LayoutConstraint::activate({icon->centerXAnchor().constraint(box->centerXAnchor())});

    const std::weak_ptr<WeatherViewController> weak =
        std::static_pointer_cast<WeatherViewController>(shared_from_this());
    // Tapping an action dismisses the alert before its handler runs, so the store page opens over the page.
    alert->addAction(ui::AlertAction::create("Download", ui::AlertActionStyle::defaultStyle, [weak](ui::AlertAction&) {
        if (const auto self = weak.lock()) {
            openStorePage(StoreApp::numbrush, *self);
        }
    }));
    alert->addAction(ui::AlertAction::create("Cancel", ui::AlertActionStyle::cancel));
    return alert;
}

// MARK: Screens and colours

void WeatherViewController::presentChangeCity() {
    // The page is handed over weakly as the `WeatherRequestor`, so the city screen does not keep
    // it alive.
    const std::weak_ptr<WeatherRequestor> page = std::static_pointer_cast<WeatherViewController>(shared_from_this());
    const auto screen = ui::Storyboard::named("ChangeCityStoryboard")
                            ->instantiateViewController<ChangeCityViewController>("Change", [&](const ui::Coder& coder) {
                                return ChangeCityViewController::create(coder, page);
                            });
    (void)present(screen, true);
}

// The memories button is not in this list, so it keeps its colour.
std::vector<std::shared_ptr<ui::View>> WeatherViewController::colorableViews() const {
    return {changeImageButton(), exportButton()};
}

void WeatherViewController::applyTextColor(const gfx::Color& color) {
    vayuna::applyTextColor(colorableViews(), color);
    // Storing the colour on the manager also recolours the panel, whose `body` reads
    // `manager->textColor` as its foreground colour.
    manager_->textColor = color;
}

void WeatherViewController::exportButtonPressed(ui::Control& sender) {
    // The sender and the change-image and export buttons go to `performExport`, and its result is
    // kept through `setSocialExport`.
    setSocialExport(performExport(*this, sender.shared_from_this(), {changeImageButton(), exportButton()},
                                  generateSnapshotForExport, false));
}

} // namespace vayuna
