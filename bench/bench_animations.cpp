// Cost of one animation frame with 200 views animating at once (alpha, transform and frame), the render
// left out: what the engine spends computing and writing presentation values per 60 Hz tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "dispatch/TestDriver.h"
#include "graphics/AffineTransform.h"
#include "ui/AnimationEngine.h"
#include "ui/View.h"
#include "ui/ViewAnimation.h"

namespace {

constexpr int animatedViews = 200;

void BM_FrameOf200Animations(benchmark::State& state) {
    dispatch::TestDriver driver;
    auto root = ui::View::create({0, 0, 400, 800});
    std::vector<std::shared_ptr<ui::View>> views;
    for (int i = 0; i < animatedViews; ++i) {
        views.push_back(ui::View::create({0, 4.0 * i, 40, 4}));
        root->addSubview(views.back());
    }
    // Long animations, restarted when they end, so every frame measured moves all 200 views.
    const auto startAll = [&] {
        ui::animate(1000.0, [&] {
            for (const auto& view : views) {
                view->setAlpha(view->alpha() > 0.5 ? 0.2 : 1.0);
                view->setTransform(gfx::AffineTransform::rotation(0.3).scaledBy(1.2, 1.2));
                view->setFrame(view->frame().offsetBy(10, 0));
            }
        });
    };
    startAll();
    std::vector<double> frameSeconds;
    for (auto _ : state) {
        if (ui::AnimationEngine::shared().driverCount() == 0) {
            state.PauseTiming();
            startAll();
            state.ResumeTiming();
        }
        const auto before = std::chrono::steady_clock::now();
        driver.advance(1.0 / 60.0);
        frameSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
        benchmark::DoNotOptimize(views.front()->presentationAlpha());
    }
    std::sort(frameSeconds.begin(), frameSeconds.end());
    const auto at = [&](double share) {
        return frameSeconds[static_cast<std::size_t>(share * static_cast<double>(frameSeconds.size() - 1))];
    };
    // The reference is the frame budget at 60 Hz.
    state.counters["median_us"] = at(0.5) * 1e6;
    state.counters["p95_us"] = at(0.95) * 1e6;
    state.counters["median_of_budget"] = at(0.5) * 60.0;
    state.counters["animations"] = animatedViews * 3;
}

} // namespace

BENCHMARK(BM_FrameOf200Animations)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
