// A realistic screen as a view tree (390 x 844 pt at scale 2): a background picture, a blurred panel, 30
// labels, 10 buttons and a 40-row list of labelled rows. Measures one window frame when every view redraws
// and when one label changes; each repetition is one frame, reported as median and p95.
#include <algorithm>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "graphics/Blur.h"
#include "graphics/ImageAssetCatalogue.h"
#include "graphics/ImageContext.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace {

// Shared by the window, the picture and the panel's offscreen context, so the picture's pixels
// line up with the window's.
constexpr gfx::Size screen{390, 844};
constexpr double scale = 2.0;

// Falls back to a solid fill when the catalogue has no such picture, so the benchmark still has a
// background to draw and blur.
gfx::Image backgroundPicture() {
    if (auto picture = gfx::ImageAssetCatalogue::shared().image("bg2cleariPhone2")) {
        return picture->resized(screen, scale);
    }
    return gfx::Image::filled(screen, scale, gfx::Color::rgb(0.2, 0.35, 0.6));
}

/// Shows the blurred picture behind it, as a blur panel does; the blur lives in its kept backing.
class BlurPanel : public ui::View {
public:
    // The constructor is private, so a panel can only be made here; its frame is set after it is
    // constructed.
    static std::shared_ptr<BlurPanel> create(const gfx::Rect& frame, gfx::Image picture) {
        std::shared_ptr<BlurPanel> panel(new BlurPanel(std::move(picture)));
        panel->setFrame(frame);
        return panel;
    }

protected:
    // Draws the picture shifted by the panel's origin into an opaque context the size of rect, so
    // the part of the picture under the panel lands at (0, 0); with the frame at (16, 60), the
    // picture is drawn at (-16, -60). That cut-out is blurred with radius 30, then tinted white at
    // alpha 0.2.
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override {
        const gfx::Rect place = frame();
        gfx::ImageContext behind(rect.size, {.scale = scale, .opaque = true});
        behind.canvas().drawImage(picture_, {-place.minX(), -place.minY(), screen.width, screen.height});
        canvas.drawImage(gfx::blurred(behind.image(), 30), rect);
        canvas.fillRect(rect, gfx::Color::white(1, 0.2));
    }

private:
    explicit BlurPanel(gfx::Image picture) : picture_(std::move(picture)) {}
    gfx::Image picture_;
};

// all lists every view added through add, in the order added and without the window, so fullRedraw
// can mark each view without walking the tree; changing ends up holding the last label made, label
// 29.
struct Scene {
    std::shared_ptr<ui::Window> window = ui::Window::create(screen, scale);
    std::vector<std::shared_ptr<ui::View>> all;
    std::shared_ptr<ui::Label> changing;

    Scene() {
        const gfx::Image picture = backgroundPicture();
        auto background = add(*window, ui::View::create({{}, screen}));
        // Shows the picture as the view's contents instead of drawing it in a draw method.
        background->setContents(picture);
        auto panel = add(*window, BlurPanel::create({16, 60, 358, 300}, picture));
        // The rounded mask clips the panel's labels to its corners as well.
        panel->setCornerRadius(16);
        panel->setMasksToBounds(true);
        for (int i = 0; i < 30; ++i) {
            // Label 29 sits at x = 8 + 175 = 183 and y = 8 + 14 × 18 = 260 inside the panel.
            auto label = ui::Label::create({8.0 + (i % 2) * 175, 8.0 + (i / 2) * 18, 165, 18});
            label->setText("Hour " + std::to_string(i) + "  Partly cloudy  " + std::to_string(12 + i % 9) + "°");
            label->setTextColor(gfx::Color::white());
            add(*panel, label);
            changing = label;
        }
        for (int i = 0; i < 10; ++i) {
            auto button = ui::Button::create(ui::ButtonType::system, {16.0 + (i % 5) * 72, 370.0 + (i / 5) * 40, 64, 32});
            button->setTitle("Day " + std::to_string(i));
            add(*window, button);
        }
        // Clipping to 384 pt leaves about 8.7 of the 40 rows of 44 pt (1760 pt in all) visible.
        auto list = add(*window, ui::View::create({0, 460, 390, 384}));
        list->setClipsToBounds(true);
        for (int row = 0; row < 40; ++row) {
            auto cell = add(*list, ui::View::create({0, row * 44.0, 390, 44}));
            cell->setBackgroundColor(gfx::Color::white(1, row % 2 ? 0.05 : 0.1));
            auto text = ui::Label::create({16, 12, 300, 20});
            text->setText("City number " + std::to_string(row));
            text->setTextColor(gfx::Color::white());
            add(*cell, text);
        }
        // The first frame is drawn here, so timing starts from a window that is already drawn.
        window->renderIfNeeded();
    }

    // Being templated, add hands back the caller's own type, such as a BlurPanel or a Label, for
    // further setup.
    template <typename V>
    std::shared_ptr<V> add(ui::View& parent, std::shared_ptr<V> view) {
        parent.addSubview(view);
        all.push_back(view);
        return view;
    }
};

// Picks the element at index min(n - 1, floor(0.95 n)) of the sorted repetition times: index 38 of
// 40 and index 190 of 200.
double p95(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(0.95 * static_cast<double>(sorted.size())))];
}

// The static scene is built once on the first call and reused by every later repetition, so each
// one-iteration repetition times a frame and not the scene's construction; draws reports the draw
// calls of the last pass.
void fullRedraw(benchmark::State& state) {
    static Scene scene;
    for (auto _ : state) {
        for (const auto& view : scene.all) {
            view->setNeedsDisplay();
        }
        benchmark::DoNotOptimize(scene.window->renderIfNeeded());
    }
    state.counters["draws"] = static_cast<double>(scene.window->renderer().lastPass().drawCalls);
}

void oneLabelChange(benchmark::State& state) {
    static Scene scene;
    // Each repetition calls this again: the text must keep changing across them.
    static int counter = 0;
    for (auto _ : state) {
        scene.changing->setText("Now " + std::to_string(++counter) + "°");
        benchmark::DoNotOptimize(scene.window->renderIfNeeded());
    }
    state.counters["draws"] = static_cast<double>(scene.window->renderer().lastPass().drawCalls);
}

// Nothing is marked, so this times a frame in which renderIfNeeded finds nothing to draw.
void idleFrame(benchmark::State& state) {
    static Scene scene;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.window->renderIfNeeded());
    }
}

// Runs one iteration per repetition, so the median and p95 are taken over single frames.
BENCHMARK(fullRedraw)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(40)->ReportAggregatesOnly(true)
    ->ComputeStatistics("p95", p95);
BENCHMARK(oneLabelChange)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(200)->ReportAggregatesOnly(true)
    ->ComputeStatistics("p95", p95);
BENCHMARK(idleFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
