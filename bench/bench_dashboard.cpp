// The condition dashboard on the small phone (@2x), headless on the virtual clock: each frame's layout
// and drawing timed while the dashboard springs open out of the change-image button (0.8 s), while the
// panel's radius-150 shadow fades in after it (0.2 s), and while it springs closed again (0.8 s). The
// polygon mask, the round button masks and the blurred backing are drawn in every frame. Median, p95
// and worst frame of each phase as counters (ms).
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "device/DeviceProfile.h"
#include "device/DeviceState.h"
#include "dispatch/TestDriver.h"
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

namespace {

using Clock = std::chrono::steady_clock;

struct Phase {
    const char* name;
    std::vector<double> frames;
};

// Lets `seconds` of virtual time pass a frame at a time, timing each frame's drawing.
void drawFrames(dispatch::TestDriver& driver, ui::Window& window, double seconds, Phase& phase) {
    const int count = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < count; ++i) {
        driver.advance(1.0 / 60);
        const auto start = Clock::now();
        benchmark::DoNotOptimize(window.renderIfNeeded());
        phase.frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
}

void report(benchmark::State& state, Phase& phase) {
    std::ranges::sort(phase.frames);
    const std::string name = phase.name;
    state.counters[name + "_median_ms"] = phase.frames[phase.frames.size() / 2];
    state.counters[name + "_p95_ms"] = bench::percentile95(phase.frames);
    state.counters[name + "_worst_ms"] = phase.frames.back();
}

void dashboardFrames(benchmark::State& state) {
    const auto& profile = *device::DeviceProfile::named("phone-small");
    device::DeviceState::shared().setProfile(profile);
    dispatch::TestDriver driver;
    const auto window = ui::Window::create(profile.portraitSize, profile.scale);
    const auto manager = stratocore::Stratocore::create(stratocore::WeatherData::getSample(stratocore::WeatherData::Units::metric));
    const auto pager = ui::Storyboard::named("Main")->instantiateViewController<vayuna::PageViewController>(
        "pager", [&](const ui::Coder& coder) { return vayuna::PageViewController::create(coder, manager); });
    pager->view()->setFrame(window->bounds());
    window->addSubview(pager->view());
    pager->beginAppearanceTransition(true, false);
    pager->endAppearanceTransition();
    window->makeKeyAndVisible();
    driver.advance(1);
    (void)window->renderIfNeeded();

    Phase open{"open", {}}, shadow{"shadowFade", {}}, close{"close", {}};
    for (auto _ : state) {
        pager->showDashboardFromMainScreen();
        drawFrames(driver, *window, 0.8, open);
        drawFrames(driver, *window, 0.25, shadow);
        pager->dismissDashboard();
        drawFrames(driver, *window, 0.8, close);
        driver.advance(0.5);
        (void)window->renderIfNeeded();
    }
    report(state, open);
    report(state, shadow);
    report(state, close);
}

} // namespace

int main(int argc, char** argv) {
    const bench::ScratchStorage storage("dashboard-bench");
    foundation::TimeZone::setCurrent(foundation::TimeZone::gmt());
    foundation::Locale::setCurrent(foundation::Locale("en_US"));
    weather::WeatherService::setShared(vayuna::SampleWeatherService::create());
    vayuna::registerMainStoryboard();
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("dashboardFrames/phone-small@2x", dashboardFrames)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
