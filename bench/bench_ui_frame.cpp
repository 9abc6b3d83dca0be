// Frame time of a realistic screen at scale 2: a background picture, a blur panel, 30 labels, 10 buttons
// and a table of 40 rows; a full redraw against a one-label change. Median and p95 over repetitions.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/VisualEffectView.h"
#include "ui/Window.h"

#include "BandedPicture.h"
#include "BenchSupport.h"

namespace {

// Gives the table 40 rows whatever section it asks about; each cell is taken from the table's
// reuse queue under the identifier "Cell" and shows its row number.
struct Rows final : ui::TableViewDataSource {
    int numberOfRows(ui::TableView&, int) override { return 40; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath path) override {
        auto cell = table.dequeueReusableCell("Cell");
        cell->textLabel()->setText("Recent city " + std::to_string(path.row));
        return cell;
    }
};

// Colours each of the 24 bands from t: at t = 0 the band is (0.2, 0.4, 0.9) and at t = 1 it is
// (0.8, 0.4, 0.4), so red rises as blue falls.
gfx::Image backgroundPicture(gfx::Size size) {
    return devtools::bandedPicture(size, 24, [](double t) { return gfx::Color::rgb(0.2 + 0.6 * t, 0.4, 0.9 - 0.5 * t); });
}

// Builds the whole view tree once and keeps the data source and the labels in its own fields, so
// they live as long as the window does.
struct Screen {
    std::shared_ptr<ui::Window> window = ui::Window::create({390, 844}, 2.0);
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::vector<std::shared_ptr<ui::Label>> labels;

    Screen() {
        window->addSubview(ui::ImageView::create(backgroundPicture(window->size())));
        auto panel = ui::VisualEffectView::create(gfx::BlurStyle::dark, {0, 0, 390, 320});
        window->addSubview(panel);
        for (int i = 0; i < 30; ++i) {
            // Lays out two columns 190 pt apart with rows 20 pt apart; label 7 sits at x = 16 +
            // 190 = 206 and y = 10 + 3 × 20 = 70.
            auto label = ui::Label::create({16.0 + (i % 2) * 190.0, 10.0 + (i / 2) * 20.0, 170, 18});
            label->setText("Label " + std::to_string(i));
            label->setTextColor(gfx::Color::white());
            panel->contentView()->addSubview(label);
            labels.push_back(label);
        }
        for (int i = 0; i < 10; ++i) {
            // Places five buttons to a row, 72 pt apart; button 7 sits at x = 16 + 2 × 72 = 160
            // and y = 330 + 44 = 374.
            auto button = ui::Button::create(ui::ButtonType::system, {16.0 + (i % 5) * 72.0, 330.0 + (i / 5) * 44.0, 64, 36});
            button->setTitle("Go " + std::to_string(i));
            window->addSubview(button);
        }
        auto table = ui::TableView::create({0, 424, 390, 420});
        table->setDataSource(rows);
        window->addSubview(table);
        // Draws once before any timing, so the timed frames start from a window that is already
        // drawn.
        window->renderIfNeeded();
    }

    // Marks the view and every view below it, depth first, so the next renderIfNeeded has the
    // whole tree to draw.
    void invalidateAll(ui::View& view) {
        view.setNeedsDisplay();
        for (const auto& subview : view.subviews()) {
            invalidateAll(*subview);
        }
    }
};

void fullRedraw(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        screen.invalidateAll(*screen.window);
        benchmark::DoNotOptimize(screen.window->renderIfNeeded());
    }
}

void oneLabelChange(benchmark::State& state) {
    Screen screen;
    int counter = 0;
    for (auto _ : state) {
        // Uses a new text each iteration, so every frame has a change to draw.
        screen.labels[7]->setText("Changed " + std::to_string(++counter));
        benchmark::DoNotOptimize(screen.window->renderIfNeeded());
    }
}

} // namespace

// Each of the 15 repetitions averages 3 frames, and bench::percentile95 takes its figure from
// those 15 repetition times.
BENCHMARK(fullRedraw)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(15)->ReportAggregatesOnly(true)->ComputeStatistics("p95", bench::percentile95);
BENCHMARK(oneLabelChange)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(15)->ReportAggregatesOnly(true)->ComputeStatistics("p95", bench::percentile95);

BENCHMARK_MAIN();
