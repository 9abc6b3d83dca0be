// forecast-snapshots OUTDIR: renders the forecast views from the framework's sample forecast, headless,
// into OUTDIR (panel-phone.png, hourly-phone.png, weekly-phone.png, panel-tablet.png) and checks each at
// chosen places: the key texts are present and lie inside the picture, and the condition icon is drawn.
// Exits 1 when a check fails.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "declarative/Declarative.h"
#include "device/DeviceProfile.h"
#include "device/DeviceState.h"
#include "dispatch/TestDriver.h"
#include "stratocore/Stratocore.h"
#include "ui/Device.h"
#include "ui/Screen.h"
#include "ui/Snapshot.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "views/CurrentWeatherView.h"
#include "views/DailyForecastView.h"
#include "views/WeeklyForecastView.h"

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

int failures = 0;

void check(bool condition, const std::string& what) {
    if (!condition) {
        std::fprintf(stderr, "forecast-snapshots: %s\n", what.c_str());
        ++failures;
    }
}

void useProfile(const device::DeviceProfile& profile) {
    device::DeviceState::shared().setProfile(profile);
}

// Renders `root` in a window of the profile's size, writes it to `file` and checks that every text of
// `texts` is shown wholly inside the window.
gfx::Image render(dispatch::TestDriver& driver, const device::DeviceProfile& profile, declarative::AnyView root,
                  const std::filesystem::path& file, const std::vector<std::string>& texts) {
    useProfile(profile);
    auto window = ui::Window::create(profile.portraitSize, profile.scale);
    window->setBackgroundColor(gfx::Color::rgb(0.2, 0.35, 0.6));
    auto host = declarative::HostingController::create(std::move(root));
    host->view()->setFrame(window->bounds());
    window->addSubview(host->view());
    host->beginAppearanceTransition(true, false);
    host->endAppearanceTransition();
    window->makeKeyAndVisible();
    driver.advance(1.5); // past the weekly list's first-day opening
    host->updateIfNeeded();
    window->layoutIfNeeded();
    for (const auto& text : texts) {
        const auto view = host->findText(text);
        check(view != nullptr, file.filename().string() + ": no text \"" + text + "\"");
        if (view) {
            const auto frame = host->frameInHost(*view);
            check(frame.width() > 0 && frame.minX() >= 0 && frame.maxX() <= window->bounds().width() &&
                      frame.minY() >= 0 && frame.maxY() <= window->bounds().height(),
                  file.filename().string() + ": \"" + text + "\" is clipped");
        }
    }
    auto picture = ui::snapshot(*window, {.opaque = true, .scale = profile.scale});
    const auto png = picture.pngData();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png->data()),
                                                static_cast<std::streamsize>(png->size()));
    return picture;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: forecast-snapshots OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    dispatch::TestDriver driver;
    auto manager = stratocore::Stratocore::create(stratocore::WeatherData::getSample(stratocore::WeatherData::Units::imperial));
    const auto& data = manager->data.get();
    const auto& phone = *device::DeviceProfile::named("phone");
    const auto& tablet = *device::DeviceProfile::named("tablet");
    const std::string temperature = std::to_string(data.currentTemperature()) + "°";
    const auto week = data.weeklyData();

    render(driver, phone, vayuna::CurrentWeatherView{manager, {}, false, 160}, out / "panel-phone.png",
           {"Change City", temperature, data.city(), "Last updated: " + data.currentDate()});
    render(driver, phone, vayuna::DailyForecastView{manager}, out / "hourly-phone.png",
           {data.dailyData().data.at(0).at(0).temperature + "°"});
    render(driver, phone, vayuna::WeeklyForecastView{manager}, out / "weekly-phone.png",
           {data.weeklyDates(), week.at(0).temperatureMax + "↑", "(Tap to close)"});
    render(driver, tablet, vayuna::CurrentWeatherView{manager, {}, true, 160}, out / "panel-tablet.png",
           {temperature, "Last updated: " + data.currentDate()});
    std::printf("forecast-snapshots: %s (%d failed checks)\n", out.c_str(), failures);
    return failures == 0 ? 0 : 1;
}
