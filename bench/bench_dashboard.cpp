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

#include "device/DeviceState.h"
#include "dispatch/TestDriver.h"

#include "PagerBench.h"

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

void dashboardFrames(benchmark::State& state) {
    dispatch::TestDriver driver;
    const bench::ShownPager shown = bench::showSamplePager("phone-small");
    const auto& window = shown.window;
    const auto& pager = shown.pager;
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
    for (Phase* phase : {&open, &shadow, &close}) {
        bench::reportFrames(state, phase->frames, std::string(phase->name) + "_");
    }
}

} // namespace

int main(int argc, char** argv) {
    const bench::ScratchStorage storage("dashboard-bench");
    bench::startAppBench();
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("dashboardFrames/phone-small@2x", dashboardFrames)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
