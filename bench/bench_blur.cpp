// The blur of a full-screen picture (1170 x 2532 px, scale 3) at radius 30 pt, against the same three
// box passes run at full resolution. Prints the ratio of the two. Then the dark effect over the same
// picture as a dragged slider asks for it: a new amount each frame; and a small blur fading in at full
// resolution.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "graphics/Blur.h"
#include "graphics/Color.h"

namespace {

constexpr int screenWidth = 1170;
constexpr int screenHeight = 2532;
constexpr double screenScale = 3.0;
constexpr double radiusPoints = 30.0;

const gfx::Image& screenPicture() {
    static const gfx::Image picture = [] {
        std::vector<std::uint32_t> pixels;
        pixels.reserve(static_cast<std::size_t>(screenWidth) * screenHeight);
        for (int y = 0; y < screenHeight; ++y) {
            for (int x = 0; x < screenWidth; ++x) {
                const double wave = 0.5 + 0.5 * std::sin(x * 0.02) * std::cos(y * 0.013);
                pixels.push_back(gfx::Color::rgb(wave, double(y) / screenHeight, (x / 97 + y / 131) % 2 ? 0.8 : 0.2).toARGB32());
            }
        }
        return gfx::Image::fromPremultipliedPixels(screenWidth, screenHeight, std::move(pixels), screenScale);
    }();
    return picture;
}

void reducedResolution(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(gfx::detail::blurredUncached(screenPicture(), radiusPoints));
    }
}

void fullResolution(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(gfx::detail::blurredFullResolution(screenPicture(), radiusPoints));
    }
}

BENCHMARK(reducedResolution)->Unit(benchmark::kMillisecond);
// A dragged blur slider: the dark effect of one backdrop at a new amount each frame (radius 24 to 30 pt,
// one shrunk copy), never the same amount twice in a row.
void draggedAmount(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        const double amount = 0.8 + 0.0002 * (frame++ % 1000);
        benchmark::DoNotOptimize(gfx::VisualEffect::apply(screenPicture(), gfx::BlurStyle::dark, amount));
    }
}

// A phone-sized backdrop (786 x 1704 px, scale 2), cut from the screen picture.
const gfx::Image& phoneBackdrop() {
    static const gfx::Image backdrop = [] {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 1704; ++y) {
            for (int x = 0; x < 786; ++x) {
                pixels.push_back(screenPicture().pixels()[static_cast<std::size_t>(y) * screenWidth + x]);
            }
        }
        return gfx::Image::fromPremultipliedPixels(786, 1704, std::move(pixels), 2.0);
    }();
    return backdrop;
}

// A page background's blur fading in: the light effect of the phone backdrop over amounts up to 0.125,
// small enough to run at full resolution, 32 of them so that the cache never holds the next. Then the
// same through the float passes, the way these amounts were blurred before the byte path.
void fadingInAtFullResolution(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        const double amount = 0.125 * (frame++ % 32 + 1) / 32;
        benchmark::DoNotOptimize(gfx::VisualEffect::apply(phoneBackdrop(), gfx::BlurStyle::light, amount));
    }
}

void fadingInThroughFloats(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        const double amount = 0.125 * (frame++ % 32 + 1) / 32;
        benchmark::DoNotOptimize(gfx::detail::visualEffectFullResolution(phoneBackdrop(), gfx::BlurStyle::light, amount));
    }
}

BENCHMARK(fullResolution)->Unit(benchmark::kMillisecond);
BENCHMARK(draggedAmount)->Unit(benchmark::kMillisecond);
BENCHMARK(fadingInAtFullResolution)->Unit(benchmark::kMillisecond);
BENCHMARK(fadingInThroughFloats)->Unit(benchmark::kMillisecond);

/// The console report, keeping each run's time a iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.iterations > 0) {
                seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatio() const {
        const auto fast = seconds_.find("reducedResolution");
        const auto reference = seconds_.find("fullResolution");
        if (fast != seconds_.end() && reference != seconds_.end() && fast->second > 0.0) {
            std::printf("full resolution / reduced resolution: %.1fx\n", reference->second / fast->second);
        }
    }

private:
    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    screenPicture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
