// The background editor's live blur: frame by frame while a finger drags the image menu's blur slider
// over the main page of the small phone (@2x), with a photo as the page's background: a large phone's
// 1170 x 2532, and one of this screen's own 750 x 1334 pixels, which tells the cost of drawing a large
// picture under the blur from the blur's own. Each frame's layout and drawing is timed; median, p95 and
// worst frame as counters (goal: p95 under 8 ms).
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
#include "graphics/ImageContext.h"
#include "services/weather/WeatherService.h"
#include "ui/EventDispatcher.h"
#include "ui/Storyboard.h"
#include "ui/SyntheticTouches.h"
#include "ui/Window.h"

#include "stratocore/Stratocore.h"

#include "PagerBench.h"
#include "backgrounds/BackgroundImageStore.h"
#include "shell/AppSettings.h"
#include "shell/MainStoryboard.h"
#include "shell/PageViewController.h"
#include "shell/SampleWeatherService.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// A photo of `width` x `height` pixels, with detail everywhere for the blur to smooth.
gfx::Image photo(int width, int height) {
    gfx::ImageContext context({static_cast<double>(width), static_cast<double>(height)}, {.scale = 1});
    for (int y = 0; y < height; y += 60) {
        for (int x = 0; x < width; x += 60) {
            const double shade = ((x + y) / 60 % 5) / 5.0;
            context.canvas().fillRect({static_cast<double>(x), static_cast<double>(y), 60, 60},
                                      gfx::Color::rgb(0.2 + 0.6 * shade, 0.4, 0.8 - 0.5 * shade));
        }
    }
    return context.image();
}

/// The current condition's slot of the main screen holds a photo of that size.
void storePhoto(int width, int height) {
    const auto slot = vayuna::PickerHostType::mainScreen(vayuna::currentImageWeatherType());
    (void)vayuna::saveBackgroundImage(photo(width, height), slot);
    slot.updateBackgroundSettings([](vayuna::Background& background) { background.customBackground = true; });
}

void blurDragFrames(benchmark::State& state, int width, int height) {
    vayuna::resetBackgroundImageStore();
    storePhoto(width, height);
    dispatch::TestDriver driver;
    const bench::ShownPager shown = bench::showSamplePager("phone-small");
    const auto& window = shown.window;
    const auto& pager = shown.pager;
    driver.advance(1);
    const auto menu = pager->imageMenu();
    menu->isVisible = true;
    menu->toggleImageMenu(true);
    driver.advance(1);
    (void)window->renderIfNeeded();

    const auto slider = menu->blurSlider();
    const gfx::Rect track = slider->convertTo(slider->bounds(), nullptr);
    const double y = track.origin.y + track.size.height / 2;
    const double low = track.origin.x + ui::Slider::defaultHeight / 2;
    const double high = track.origin.x + track.size.width - ui::Slider::defaultHeight / 2;
    ui::EventDispatcher dispatcher(window);
    ui::SyntheticTouches touches(dispatcher, driver);
    std::vector<double> frames;
    bool rising = true;
    for (auto _ : state) {
        // One drag from one end of the slider to the other, a frame per move.
        const double from = rising ? low : high;
        const double to = rising ? high : low;
        touches.touchDown({from, y});
        constexpr int steps = 30;
        for (int i = 1; i <= steps; ++i) {
            touches.moveTo({from + (to - from) * i / steps, y}, 1.0 / 60);
            const auto start = Clock::now();
            window->renderIfNeeded();
            frames.push_back(millisecondsSince(start));
        }
        touches.touchUp();
        driver.advance(1.0 / 60);
        rising = !rising;
    }
    bench::reportFrames(state, frames);
    state.counters["picture_px_wide"] = pager->backgroundController()->backgroundImage()->image().pixelWidth();
}

} // namespace

int main(int argc, char** argv) {
    const bench::ScratchStorage storage("editor-bench");
    bench::startAppBench();
    vayuna::AppSettings::setLaunchCountForVersion(5);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("blurDragFrames/phone-small@2x/photo1170x2532", blurDragFrames, 1170, 2532)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(6);
    benchmark::RegisterBenchmark("blurDragFrames/phone-small@2x/photo750x1334", blurDragFrames, 750, 1334)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(6);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
