// The card stack in flight at scale 2: one frame of a fling (physics, view animations and drawing) with a
// full stack of ten picture cards over a blurred background, p95 over 300 frames; and one dynamics step
// of 100 bodies (50 cards hanging on 50 finger-held anchors).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "dispatch/TestDriver.h"
#include "ui/AttachmentBehavior.h"
#include "ui/DynamicAnimator.h"
#include "ui/ImageView.h"
#include "ui/PushBehavior.h"
#include "ui/VisualEffectView.h"
#include "ui/Window.h"

#include "BandedPicture.h"
#include "BenchSupport.h"
#include "backgrounds/KestSwipeableView.h"

namespace {

gfx::Image picture(gfx::Size size, double hue) {
    return devtools::bandedPicture(size, 16, [hue](double t) { return gfx::Color::rgb(hue, 0.3 + 0.5 * t, 0.9 - 0.6 * t); });
}

// Holds one window with a full-screen backdrop, a light blur view and the card stack on top. The
// driver is declared first, so it is constructed before any view and destroyed after them all.
struct Fling {
    dispatch::TestDriver driver;
    std::shared_ptr<ui::Window> window = ui::Window::create({390, 844}, 2.0);
    std::shared_ptr<vayuna::KestSwipeableView> stack = vayuna::KestSwipeableView::create({{0, 25}, {390, 844}});
    int frame = 0;

    Fling() {
        window->addSubview(ui::ImageView::create(picture(window->size(), 0.2)));
        window->addSubview(ui::VisualEffectView::create(gfx::BlurStyle::light, window->bounds()));
        window->addSubview(stack);
        stack->numberOfActiveView = 10;
        stack->numberOfHistoryItem = 10;
        int made = 0;
        stack->setNextView([&made]() -> std::shared_ptr<ui::View> {
            auto card = ui::ImageView::create(picture({275, 600}, 0.1 * made++));
            card->setCornerRadius(12);
            card->setClipsToBounds(true);
            return card;
        });
        // Lets half a second of virtual time pass and draws once, so the timed frames start from a
        // laid-out, drawn window.
        driver.advance(0.5);
        window->renderIfNeeded();
    }

    // A throw every 40 frames, the card brought back half-way through; otherwise the fling goes on.
    void nextFrame() {
        // With frame counting up: frames 0, 80, 160 throw right; 40, 120 throw left; 30, 70, 110
        // bring a card back.
        if (frame % 40 == 0) {
            stack->swipeTopCard(frame % 80 == 0 ? vayuna::Direction::Right : vayuna::Direction::Left);
        } else if (frame % 40 == 30) {
            stack->bringBackLastCard();
        }
        ++frame;
        driver.advance(1.0 / 60.0);
        benchmark::DoNotOptimize(window->renderIfNeeded());
    }
};

void flingFrame(benchmark::State& state) {
    // Static, so the stack and its frame counter carry over from one repetition to the next, and
    // the 300 single-frame repetitions play one continuous fling.
    static Fling fling;
    for (auto _ : state) {
        fling.nextFrame();
    }
}

// Fifty cards in a grid ten wide, 70 pt apart across and 150 pt down. For i = 13, at is (310,
// 250): the card spans 280–340 by 190–310, and its hidden anchor is centred at (320, 230). That is
// the card's attach point (10, −20) from its centre. A damped hold pulls the anchor toward (350,
// 250).
struct Bodies {
    std::shared_ptr<ui::View> space = ui::View::create({{0, 0}, {4000, 4000}});
    std::shared_ptr<ui::DynamicAnimator> animator = ui::DynamicAnimator::create(space);

    Bodies() {
        for (int i = 0; i < 50; ++i) {
            const gfx::Point at{100.0 + 70 * (i % 10), 100.0 + 150 * (i / 10)};
            auto card = ui::View::create({{at.x - 30, at.y - 60}, {60, 120}});
            auto anchor = ui::View::create({{0, 0}, {1000, 1000}});
            anchor->setHidden(true);
            anchor->setCenter({at.x + 10, at.y - 20});
            space->addSubview(card);
            space->addSubview(anchor);
            animator->addBehavior(ui::AttachmentBehavior::create(card, {10, -20}, anchor, {}));
            auto hold = ui::AttachmentBehavior::create(anchor, {}, {at.x + 40, at.y});
            hold->setDamping(100);
            animator->addBehavior(hold);
        }
    }
};

void dynamicsStep100Bodies(benchmark::State& state) {
    // Built fresh in each of the ten repetitions, so each one starts the bodies from rest.
    Bodies bodies;
    for (auto _ : state) {
        bodies.animator->step(1.0 / 60.0);
    }
}

} // namespace

// One iteration per repetition makes each sample a single frame, so p95 is taken over 300 frames.
BENCHMARK(flingFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(300)->ReportAggregatesOnly(true)->ComputeStatistics("p95", bench::percentile95);
BENCHMARK(dynamicsStep100Bodies)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true)->ComputeStatistics("p95", bench::percentile95);

BENCHMARK_MAIN();
