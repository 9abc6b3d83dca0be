#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "dispatch/Queue.h"
#include "dispatch/TestDriver.h"
#include "foundation/UserDefaults.h"
#include "services/weather/OpenMeteoWeatherService.h"
#include "services/weather/WeatherService.h"
#include "ui/Application.h"
#include "ui/EventDispatcher.h"
#include "ui/Storyboard.h"
#include "ui/SyntheticTouches.h"
#include "ui/Window.h"

#include "stratocore/DataPersistor.h"
#include "stratocore/Stratocore.h"

#include "shell/AppSettings.h"
#include "shell/MainStoryboard.h"
#include "shell/PageViewController.h"
#include "support/LoopbackServer.h"

namespace shell_test {

using Units = stratocore::WeatherData::Units;

/// The device's stored state, emptied before and after each test: the application's settings and the
/// framework's suite (which the framework opens once per process, so it is cleared rather than moved).
class StoredState {
public:
    StoredState() { clear(); }
    ~StoredState() { clear(); }
    StoredState(const StoredState&) = delete;
    StoredState& operator=(const StoredState&) = delete;

    static foundation::UserDefaults& groupSuite() {
        (void)stratocore::DataPersistor::preferredUnits();
        return *foundation::UserDefaults::suite(stratocore::DataPersistor::appGroupIdentifier());
    }
    static std::shared_ptr<foundation::UserDefaults> standard() { return foundation::UserDefaults::standard(); }

    static void clear() {
        for (const std::string& key :
             {std::string(vayuna::AppSettings::appLaunchCountKey), std::string(vayuna::AppSettings::firstAppLaunchKey),
              std::string(vayuna::AppSettings::lastReviewDateKey),
              std::string(vayuna::AppSettings::crossPromotionDateKey), vayuna::AppSettings::launchCountForVersionKey(),
              vayuna::AppSettings::alreadySubmittedReviewKey(), std::string("cityChosen")}) {
            (void)standard()->removeObject(key);
        }
        for (const char* key :
             {"tempScale", "cityChosen", "cityChosenCoordinates", "recentPicks", "appLaunched", "previousWeatherData"}) {
            (void)groupSuite().removeObject(key);
        }
    }
};

/// Open-Meteo's recorded answers on 127.0.0.1, installed as the weather service for the test.
class ForecastServer {
public:
    explicit ForecastServer(std::chrono::milliseconds totalTimeout = std::chrono::seconds(30)) {
        answerWithFixtures();
        weather::OpenMeteoWeatherService::Settings settings;
        settings.baseURL = server.baseURL();
        settings.totalTimeout = totalTimeout;
        weather::WeatherService::setShared(weather::OpenMeteoWeatherService::create(settings));
    }
    ~ForecastServer() {
        // A request still in flight stores its answer off the main thread: it must land while this test's
        // state stands, not in the next test's fresh storage.
        waitForBackgroundWork();
        weather::WeatherService::setShared(nullptr);
    }
    ForecastServer(const ForecastServer&) = delete;
    ForecastServer& operator=(const ForecastServer&) = delete;

    void answerWithFixtures() {
        server.respondByParameter({{"current", "current.json"},
                                   {"minutely_15", "minutely.json"},
                                   {"hourly", "hourly.json"},
                                   {"daily", "daily.json"}});
    }
    /// The weather requests made so far (each asks for the current conditions once first).
    std::vector<testing_support::SeenRequest> weatherRequests() const {
        std::vector<testing_support::SeenRequest> found;
        for (const auto& request : server.requests()) {
            if (request.params.count("current") != 0) {
                found.push_back(request);
            }
        }
        return found;
    }

    testing_support::LoopbackServer server{"open-meteo"};

private:
    static void waitForBackgroundWork() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (dispatch::globalWorkInFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

/// The "Main" storyboard's pager on a manager of the test's, shown in a phone-sized window with a finger.
struct ShownPager {
    explicit ShownPager(std::shared_ptr<stratocore::Stratocore> manager, gfx::Size size = {393, 852})
        : window(ui::Window::create(size, 1)) {
        vayuna::registerMainStoryboard();
        pager = ui::Storyboard::named("Main")->instantiateViewController<vayuna::PageViewController>(
            "pager", [&](const ui::Coder& coder) { return vayuna::PageViewController::create(coder, manager); });
        pager->view()->setFrame(window->bounds());
        window->addSubview(pager->view());
        pager->beginAppearanceTransition(true, false);
        pager->endAppearanceTransition();
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }

    std::shared_ptr<ui::ViewController> shown() const { return pager->viewControllers().front(); }
    std::shared_ptr<vayuna::BaseViewController> page(std::size_t index) const {
        return pager->orderedViewControllers().at(index);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<vayuna::PageViewController> pager;
};

} // namespace shell_test
