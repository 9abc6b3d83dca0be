#pragma once

// What the benchmarks of the app's screens share: the start of their program, the pager shown on a
// device's window, and the frame figures they report.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "device/DeviceProfile.h"
#include "device/DeviceState.h"
#include "foundation/Locale.h"
#include "foundation/TimeZone.h"
#include "services/weather/WeatherService.h"
#include "ui/Storyboard.h"
#include "ui/Window.h"

#include "stratocore/Stratocore.h"

#include "BenchSupport.h"
#include "shell/MainStoryboard.h"
#include "shell/PageViewController.h"
#include "shell/SampleWeatherService.h"

namespace bench {

/// GMT, US English, the recorded sample as the weather service and the "Main" storyboard.
inline void startAppBench() {
    foundation::TimeZone::setCurrent(foundation::TimeZone::gmt());
    foundation::Locale::setCurrent(foundation::Locale("en_US"));
    weather::WeatherService::setShared(vayuna::SampleWeatherService::create());
    vayuna::registerMainStoryboard();
}

/// The pager as the "Main" storyboard makes it, shown in a window of the device.
struct ShownPager {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<vayuna::PageViewController> pager;

    ShownPager(const device::DeviceProfile& profile, std::shared_ptr<stratocore::Stratocore> manager)
        : ShownPager(profile, profile.scale, std::move(manager)) {}

    ShownPager(const device::DeviceProfile& profile, double scale, std::shared_ptr<stratocore::Stratocore> manager)
        : window(ui::Window::create(profile.portraitSize, scale)) {
        pager = ui::Storyboard::named("Main")->instantiateViewController<vayuna::PageViewController>(
            "pager", [&](const ui::Coder& coder) { return vayuna::PageViewController::create(coder, manager); });
        pager->view()->setFrame(window->bounds());
        window->addSubview(pager->view());
        pager->beginAppearanceTransition(true, false);
        pager->endAppearanceTransition();
        window->makeKeyAndVisible();
    }
};

/// The device set to the profile `profileName` and the pager shown over the recorded metric sample.
inline ShownPager showSamplePager(const char* profileName) {
    const auto& profile = *device::DeviceProfile::named(profileName);
    device::DeviceState::shared().setProfile(profile);
    return ShownPager(
        profile, stratocore::Stratocore::create(stratocore::WeatherData::getSample(stratocore::WeatherData::Units::metric)));
}

} // namespace bench
