// One forecast screen (390 x 844 pt) drawn at scale 2 and 3: the background picture, a blurred panel
// over it, 40 lines of text and 12 symbols. Prints milliseconds a frame and the share of a 60 Hz frame.
// Then the same screen made of views in a window at scale 2, whose frames only move what was drawn: the
// text and symbols sliding over the picture and panel, and the whole screen sliding as a page does.
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "graphics/Blur.h"
#include "graphics/ImageAssetCatalogue.h"
#include "graphics/ImageContext.h"
#include "graphics/SymbolCatalogue.h"
#include "graphics/TextRenderer.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/VisualEffectView.h"
#include "ui/Window.h"

namespace {

constexpr gfx::Size screen{390, 844};
constexpr gfx::Rect panel{16, 420, 358, 380};
constexpr double frameBudgetMs = 1000.0 / 60.0;

const char* const symbols[] = {"sun.max", "cloud.sun", "cloud", "cloud.rain", "cloud.bolt.rain", "cloud.snow",
                               "moon.stars", "wind", "sunrise", "sunset", "humidity", "thermometer"};

// The picture at the screen's size, as the application keeps it once it has resized it for the device.
gfx::Image background(double scale) {
    if (auto picture = gfx::ImageAssetCatalogue::shared().image("bg2cleariPhone2")) {
        return picture->resized(screen, scale);
    }
    return gfx::Image::filled(screen, scale, gfx::Color::rgb(0.2, 0.35, 0.6));
}

// The panel shows the blurred picture behind it, as a blur-effect view does; cut out anew each frame,
// so the blur is paid every time.
void drawPanel(gfx::Canvas& canvas, const gfx::Image& picture, double scale) {
    gfx::ImageContext behind(panel.size, {scale, true});
    behind.canvas().drawImage(picture, {-panel.minX(), -panel.minY(), screen.width, screen.height});
    gfx::CanvasStateSaver saver(canvas);
    canvas.clip(gfx::Path::roundedRect(panel, 16));
    canvas.drawImage(gfx::blurred(behind.image(), 30), panel);
    canvas.fillRect(panel, gfx::Color::white(0.1, 0.35));
}

void drawText(gfx::Canvas& canvas) {
    gfx::Shadow shadow;
    shadow.opacity = 0.4;
    shadow.radius = 0;
    shadow.offset = {0, 1};
    const gfx::TextLayout::Parameters row{gfx::Font::preferred(gfx::TextStyle::subheadline), 300.0,
                                          gfx::TextAlignment::natural, 1};
    for (int line = 0; line < 40; ++line) {
        const std::string text = "Hour " + std::to_string(line) + "  Partly cloudy  " + std::to_string(12 + line % 9) + "°";
        gfx::TextRenderer::draw(canvas, *gfx::TextLayout::make(text, row), {24, 40.0 + line * 19.5}, gfx::Color::white(),
                                shadow);
    }
}

void drawIcons(gfx::Canvas& canvas, double scale) {
    for (int i = 0; i < 12; ++i) {
        const auto icon = gfx::SymbolCatalogue::shared().image(symbols[i], 24, std::nullopt, gfx::Color::white(), scale);
        canvas.drawImage(*icon, {32.0 + (i % 6) * 56, 440.0 + (i / 6) * 60, icon->size().width, icon->size().height});
    }
}

void renderScene(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0));
    const gfx::Image picture = background(scale);
    for (auto _ : state) {
        gfx::ImageContext frame(screen, {scale, true});
        gfx::Canvas& canvas = frame.canvas();
        canvas.drawImage(picture, {{0, 0}, screen});
        drawPanel(canvas, picture, scale);
        drawText(canvas);
        drawIcons(canvas, scale);
        benchmark::DoNotOptimize(frame.image());
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(renderScene)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scene as views: a page (picture, blur panel) with a layer of 40 labels and 12 symbols on it.
struct ViewScene {
    std::shared_ptr<ui::Window> window = ui::Window::create(screen, 2.0);
    std::shared_ptr<ui::View> page = ui::View::create({{0, 0}, screen});
    std::shared_ptr<ui::View> overlay = ui::View::create({{0, 0}, screen});

    ViewScene() {
        window->addSubview(page);
        page->addSubview(ui::ImageView::create(background(2.0)));
        page->addSubview(ui::VisualEffectView::create(gfx::BlurStyle::dark, panel));
        page->addSubview(overlay);
        for (int line = 0; line < 40; ++line) {
            auto label = ui::Label::create({24, 40.0 + line * 19.5, 300, 19});
            label->setText("Hour " + std::to_string(line) + "  Partly cloudy  " + std::to_string(12 + line % 9) + "°");
            label->setTextColor(gfx::Color::white());
            overlay->addSubview(label);
        }
        for (int i = 0; i < 12; ++i) {
            const auto icon = gfx::SymbolCatalogue::shared().image(symbols[i], 24, std::nullopt, gfx::Color::white(), 2.0);
            auto view = ui::ImageView::create(*icon);
            view->setFrame({32.0 + (i % 6) * 56, 440.0 + (i / 6) * 60, icon->size().width, icon->size().height});
            overlay->addSubview(view);
        }
        window->renderIfNeeded();
    }
};

// Each frame moves `moved` by a few points, back and forth, and draws the window.
void movedScene(benchmark::State& state, bool wholePage) {
    ViewScene scene;
    ui::View& moved = wholePage ? *scene.page : *scene.overlay;
    int frame = 0;
    for (auto _ : state) {
        const double x = 8.0 * (frame++ % 10);
        moved.setTransform(gfx::AffineTransform::translation(wholePage ? -x : x, 0));
        benchmark::DoNotOptimize(scene.window->renderIfNeeded());
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(movedScene, slide@2, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(movedScene, page@2, true)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The console report, then each scale's time a frame as a share of a 60 Hz frame.
class FrameReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Spreads (stddev, cv) are no frame times.
            const bool spread = run.aggregate_name == "stddev" || run.aggregate_name == "cv";
            if (run.iterations > 0 && !spread) {
                results_.emplace_back(run.benchmark_name(), run.GetAdjustedRealTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printShares() const {
        for (const auto& [name, ms] : results_) {
            std::printf("%s: %.2f ms a frame, %.2fx of a 60 Hz frame (%.1f ms)\n", name.c_str(), ms, ms / frameBudgetMs,
                        frameBudgetMs);
        }
    }

private:
    std::vector<std::pair<std::string, double>> results_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printShares();
    benchmark::Shutdown();
    return 0;
}
