#include "shell/WeatherViewController.h"

#include "dispatch/Queue.h"
#include "dispatch/SerialQueue.h"
#include "foundation/Console.h"
#include "foundation/TimeZone.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/Device.h"
#include "ui/Label.h"
#include "ui/NibRegistry.h"

#include "shell/Formatters.h"
#include "shell/HostedView.h"
#include "shell/SavedCityLocation.h"
#include "views/CurrentWeatherView.h"

namespace vayuna {

namespace {

constexpr double panelBlockHeight = 160;

} // namespace

std::shared_ptr<WeatherViewController> WeatherViewController::create(const ui::Coder&) {
    foundation::fatalError("Wrong initializer used");
}

std::shared_ptr<WeatherViewController> WeatherViewController::create(const ui::Coder&,
                                                                     std::shared_ptr<stratocore::Stratocore> manager) {
    return std::shared_ptr<WeatherViewController>(new WeatherViewController(std::move(manager)));
}

WeatherViewController::WeatherViewController(std::shared_ptr<stratocore::Stratocore> manager)
    : manager_(std::move(manager)) {}

WeatherViewController::~WeatherViewController() = default;

bool WeatherViewController::setOutlet(std::string_view name, std::shared_ptr<ui::View> view) {
    if (name == "swiftUIContainer") {
        swiftUIContainer_ = view;
        return true;
    }
    return false;
}

void WeatherViewController::loadView() {
    loadLayout(*this, "second");
}

void WeatherViewController::viewDidLoad() {
    setupOnLoad();
}

void WeatherViewController::viewWillAppear(bool) {
    if (!panel_) {
        setupPanel();
    }
}

void WeatherViewController::setupPanel() {
    const std::weak_ptr<CurrentWeatherDelegate> delegate =
        std::static_pointer_cast<WeatherViewController>(shared_from_this());
    panel_ = embedHostedView(
        *this, CurrentWeatherView{manager_, delegate, ui::Device::current().isPad(), panelBlockHeight},
        swiftUIContainer_.lock());
}

void WeatherViewController::setupOnLoad() {
    refreshWeather();
    const std::weak_ptr<WeatherViewController> weak =
        std::static_pointer_cast<WeatherViewController>(shared_from_this());
    foregroundObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        foundation::Notification::Name::willEnterForeground, &dispatch::main(), [weak](const foundation::Notification&) {
            if (const auto self = weak.lock()) {
                self->afterDelay(foregroundRefreshDelay, [](WeatherViewController& page) { page.connectivityRestored(); });
            }
        });
    startNetworkMonitor();
}

void WeatherViewController::startNetworkMonitor() {
    const std::weak_ptr<WeatherViewController> weak =
        std::static_pointer_cast<WeatherViewController>(shared_from_this());
    networkMonitor_ = net::PathMonitor::create();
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
    dispatch::main().asyncAfter(delay, [weak, action = std::move(action)] {
        if (const auto self = weak.lock()) {
            action(*self);
        }
    });
}

// MARK: Requests

void WeatherViewController::refreshWeather() {
    const auto city = stratocore::DataPersistor::loadLastLocation();
    if (!city) {
        // FIXME: the device's location is asked here once the location component is merged.
        return;
    }
    const auto place = savedCityCoordinates(*city);
    if (!place) {
        return;
    }
    auto self = std::static_pointer_cast<WeatherViewController>(shared_from_this());
    manager_->requestWeatherFor(place->latitude, place->longitude, *city, stratocore::InterfaceType::app,
                                [self](foundation::Result<stratocore::WeatherData> result) {
                                    self->handleWeatherResult(result);
                                });
}

void WeatherViewController::connectivityRestored() {
    const auto now = foundation::Date::now();
    if (now.timeIntervalSince(lastRequestDate_) > refreshInterval) {
        lastRequestDate_ = now;
        refreshWeather();
    }
}

void WeatherViewController::handleWeatherResult(const foundation::Result<stratocore::WeatherData>& result) {
    if (result) {
        applyWeatherData(*result);
        return;
    }
    auto alert = ui::AlertController::create("Cannot retrieve data", result.error()->localizedDescription(),
                                             ui::AlertControllerStyle::alert);
    alert->addAction(ui::AlertAction::create("Ok", ui::AlertActionStyle::defaultStyle));
    (void)present(alert, true);
}

void WeatherViewController::applyWeatherData(const stratocore::WeatherData&) {
    if (updateBackground) {
        updateBackground();
    }
    scheduleAfterUpdateTasks();
    const std::string zone = foundation::TimeZone::current().identifier();
    setFormatterTimeZones(zone);
    stratocore::WeatherData::updateFormatters(zone);
}

void WeatherViewController::scheduleAfterUpdateTasks() {
    afterDelay(afterUpdateDelay, [](WeatherViewController& page) {
        page.requestReviewIfAppropriate(reviewDelay);
        page.afterDelay(promotionDelay, [](WeatherViewController& later) { later.showCrossPromotion(); });
    });
}

void WeatherViewController::showCrossPromotion() {
    // FIXME: the promotion's gates and alert come with the application settings.
}

// MARK: Screens and colours

void WeatherViewController::presentChangeCity() {
    if (!ui::Storyboard::exists("ChangeCityStoryboard")) {
        foundation::print("The city search is not part of this build yet; the city stays as it is.");
        return;
    }
}

std::vector<std::shared_ptr<ui::View>> WeatherViewController::colorableViews() const {
    return {};
}

void WeatherViewController::applyTextColor(const gfx::Color& color) {
    for (const auto& view : colorableViews()) {
        view->setTintColor(color);
        if (const auto label = std::dynamic_pointer_cast<ui::Label>(view)) {
            label->setTextColor(color);
        }
        if (const auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
            button->setTitleColor(color);
        }
    }
    manager_->textColor = color;
}

void WeatherViewController::exportButtonPressed(ui::Control&) {
    // FIXME: the export menu opens here once the sharing component is merged.
}

} // namespace vayuna
