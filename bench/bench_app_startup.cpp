// The application's start and its swipes, headless on the virtual clock. Start: from a launch with a
// 200-entry weather history in storage to the first drawn frame of the window, on the phone and the
// tablet, with the time of each step as counters (ms): reading the history into the first weather, the
// launch bookkeeping, loading the pager with its three pages and the background, the first layout and
// drawing; each launch's forecast request (it stores its answer in the history) is waited out, untimed,
// before the next launch. Swipe: frame by frame while a finger drags between the pages of the small phone
// and of the phone (both @2x), each frame's layout and drawing timed; median, p95 and worst frame as
// counters.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "device/DeviceProfile.h"
#include "device/DeviceState.h"
#include "dispatch/Queue.h"
#include "dispatch/TestDriver.h"
#include "foundation/JSONEncoder.h"
#include "foundation/Locale.h"
#include "foundation/TimeZone.h"
#include "foundation/UserDefaults.h"
#include "services/weather/WeatherService.h"
#include "ui/EventDispatcher.h"
#include "ui/Storyboard.h"
#include "ui/SyntheticTouches.h"
#include "ui/Window.h"

#include "stratocore/DataPersistor.h"
#include "stratocore/Stratocore.h"

#include "PagerBench.h"
#include "shell/AppDelegate.h"
#include "shell/MainStoryboard.h"
#include "shell/PageViewController.h"
#include "shell/SampleWeatherService.h"

namespace {

using Clock = std::chrono::steady_clock;
using Units = stratocore::WeatherData::Units;

constexpr std::size_t historyEntries = 200;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// 200 stored forecasts (the sample's), the newest for the saved city.
void storeHistory() {
    std::vector<stratocore::WeatherData> history;
    const auto sample = stratocore::WeatherData::getSample(Units::metric);
    for (std::size_t i = 0; i < historyEntries; ++i) {
        history.emplace_back(Units::metric, i % 2 ? "Los Angeles" : "Pasadena", sample.response());
    }
    const auto text = foundation::JSONEncoder{}.encode(history);
    (void)stratocore::DataPersistor::preferredUnits();
    (void)foundation::UserDefaults::suite(stratocore::DataPersistor::appGroupIdentifier())
        ->set("previousWeatherData", foundation::Data(text->begin(), text->end()));
    (void)stratocore::DataPersistor::saveCity("Los Angeles", {34.05, -118.24});
}

void startToFirstFrame(benchmark::State& state, const char* profileName) {
    const auto& profile = *device::DeviceProfile::named(profileName);
    device::DeviceState::shared().setProfile(profile);
    double history = 0, launch = 0, load = 0, frame = 0;
    for (auto _ : state) {
        dispatch::TestDriver driver;
        auto step = Clock::now();
        auto manager = stratocore::Stratocore::create(
            stratocore::DataPersistor::getLastWeatherData(stratocore::DataPersistor::loadLastLocation()));
        history += millisecondsSince(step);
        step = Clock::now();
        vayuna::AppDelegate::configureAppearance();
        launch += millisecondsSince(step);
        step = Clock::now();
        bench::ShownPager shown(profile, manager);
        load += millisecondsSince(step);
        step = Clock::now();
        benchmark::DoNotOptimize(shown.window->renderIfNeeded());
        frame += millisecondsSince(step);
        // The launch's forecast request appends to the stored history off the main thread, holding the
        // store: left running, it would land in the next launch's history step, which no real launch sees.
        state.PauseTiming();
        (void)driver.runUntil([] { return dispatch::globalWorkInFlight() == 0; }, 60);
        state.ResumeTiming();
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["history_ms"] = history / runs;
    state.counters["launch_ms"] = launch / runs;
    state.counters["pager_ms"] = load / runs;
    state.counters["firstFrame_ms"] = frame / runs;
}

void swipeFrames(benchmark::State& state, const char* profileName) {
    const auto& profile = *device::DeviceProfile::named(profileName);
    device::DeviceState::shared().setProfile(profile);
    dispatch::TestDriver driver;
    bench::ShownPager shown(profile, 2.0, stratocore::Stratocore::create(stratocore::WeatherData::getSample(Units::metric)));
    const double width = profile.portraitSize.width;
    driver.advance(1);
    (void)shown.window->renderIfNeeded();
    ui::EventDispatcher dispatcher(shown.window);
    ui::SyntheticTouches touches(dispatcher, driver);
    std::vector<double> frames;
    bool towardsRight = true;
    for (auto _ : state) {
        // One swipe to the neighbouring page, then its settling, drawn frame by frame.
        const double from = towardsRight ? 40 : width - 40;
        const double to = towardsRight ? width - 40 : 40;
        touches.touchDown({from, 400});
        constexpr int steps = 15;
        for (int i = 1; i <= steps; ++i) {
            touches.moveTo({from + (to - from) * i / steps, 400}, 1.0 / 60);
            const auto start = Clock::now();
            shown.window->renderIfNeeded();
            frames.push_back(millisecondsSince(start));
        }
        touches.touchUp();
        for (int i = 0; i < 40; ++i) {
            driver.advance(1.0 / 60);
            const auto start = Clock::now();
            shown.window->renderIfNeeded();
            frames.push_back(millisecondsSince(start));
        }
        towardsRight = !towardsRight;
    }
    bench::reportFrames(state, frames);
}

} // namespace

int main(int argc, char** argv) {
    const bench::ScratchStorage storage("app-startup-bench");
    bench::startAppBench();
    storeHistory();
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("startToFirstFrame/phone", startToFirstFrame, "phone")
        ->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("startToFirstFrame/tablet", startToFirstFrame, "tablet")
        ->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("swipeFrames/phone-small@2x", swipeFrames, "phone-small")
        ->Unit(benchmark::kMillisecond)->Iterations(8);
    benchmark::RegisterBenchmark("swipeFrames/phone@2x", swipeFrames, "phone")
        ->Unit(benchmark::kMillisecond)->Iterations(8);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
