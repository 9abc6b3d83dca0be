// The forecast views hosted headless in phone windows, on the virtual clock. The hour list of ten whole
// days (240 rows), from a fresh host to a picture of the window; and one change of units made as the
// panel's picker makes it, through re-evaluation and layout of the three views of the main page on one
// manager (and, apart, with their pictures, and with each window's next frame as the screen gets it); and
// the hour list scrolled by one screen, down and back,
// each scroll one window frame. Each is reported as the median and p95 over repetitions.
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "declarative/Declarative.h"
#include "device/DeviceProfile.h"
#include "device/DeviceState.h"
#include "dispatch/TestDriver.h"
#include "foundation/Locale.h"
#include "foundation/TimeZone.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/Snapshot.h"
#include "ui/View.h"
#include "ui/ViewSearch.h"
#include "ui/Window.h"

#include "stratocore/Stratocore.h"

#include "BenchSupport.h"
#include "views/CurrentWeatherView.h"
#include "views/DailyForecastView.h"
#include "views/UnitSelection.h"
#include "views/WeeklyForecastView.h"

namespace {

using Units = stratocore::WeatherData::Units;

constexpr std::size_t daysOfHours = 10;
constexpr std::size_t hourRows = daysOfHours * 24;
constexpr double secondsPerDay = 86400;

const device::DeviceProfile& phone() {
    return *device::DeviceProfile::named("phone");
}

// The sample forecast with hours from midnight of its current day on, as the service answers, for ten
// whole days: the sample's own hours repeated. The device's zone is GMT, so midnight falls on a whole
// day of the reference date.
stratocore::WeatherData tenDaysOfHours() {
    const auto sample = stratocore::WeatherData::getSample(Units::imperial);
    auto response = sample.response();
    const auto& pattern = sample.response().hourly->data;
    const double now = response.currently->time.timeIntervalSinceReferenceDate();
    const double midnight = std::floor(now / secondsPerDay) * secondsPerDay;
    response.hourly->data.clear();
    for (std::size_t hour = 0; hour < hourRows; ++hour) {
        auto entry = pattern[hour % pattern.size()];
        entry.time = foundation::Date(midnight + 3600.0 * static_cast<double>(hour));
        response.hourly->data.push_back(std::move(entry));
    }
    return stratocore::WeatherData(Units::imperial, sample.city(), std::move(response));
}

// One view as the app shows it: in a window of the device's size, appeared.
struct Hosted {
    const device::DeviceProfile& profile;
    std::shared_ptr<ui::Window> window = ui::Window::create(profile.portraitSize, profile.scale);
    std::shared_ptr<declarative::HostingController> host;

    Hosted(declarative::AnyView root, const device::DeviceProfile& device)
        : profile(device), host(declarative::HostingController::create(std::move(root))) {
        host->view()->setFrame(window->bounds());
        window->addSubview(host->view());
        host->beginAppearanceTransition(true, false);
        host->endAppearanceTransition();
        window->makeKeyAndVisible();
    }

    // Runs the pending evaluation and lays the window out.
    void update() {
        host->updateIfNeeded();
        window->layoutIfNeeded();
    }

    gfx::Image render() const { return ui::snapshot(*window, {.opaque = true, .scale = profile.scale}); }
};

// Every hour row shows its temperature, and nothing else in the list ends in a degree sign.
void temperatureLabels(const ui::View& view, std::vector<const ui::Label*>& into) {
    if (const auto* label = dynamic_cast<const ui::Label*>(&view);
        label != nullptr && label->text().ends_with("°")) {
        into.push_back(label);
    }
    for (const auto& subview : view.subviews()) {
        temperatureLabels(*subview, into);
    }
}

// The hour rows a list shows, scrolled through a screen at a time: each step counts the rows whose
// temperature lies in that screen's stretch of the content (the list makes only the rows near sight).
std::size_t hourRowsScrolledThrough(ui::Window& window, ui::ScrollView& scroller) {
    const double screen = window.size().height;
    std::size_t count = 0;
    for (double top = 0; top < scroller.contentSize().height; top += screen) {
        scroller.setContentOffset({0, top});
        window.layoutIfNeeded();
        std::vector<const ui::Label*> labels;
        temperatureLabels(scroller, labels);
        for (const auto* label : labels) {
            const double y = label->convertTo(gfx::Point{0, 0}, &scroller).y;
            count += y >= top && y < top + screen ? 1 : 0;
        }
    }
    scroller.setContentOffset({0, 0});
    return count;
}

// What is wrong with the list the forecast gives, if anything: it must show ten days of 24 hour rows.
std::optional<std::string> hourListFault(const std::shared_ptr<stratocore::Stratocore>& manager) {
    Hosted list(vayuna::DailyForecastView{manager}, phone());
    list.update();
    const auto days = manager->data->dailyData().data.size();
    const auto scroller = ui::firstInSubtree<ui::ScrollView>(list.host->view());
    const auto shown = scroller != nullptr ? hourRowsScrolledThrough(*list.window, *scroller) : 0;
    if (days == daysOfHours && shown == hourRows) {
        return std::nullopt;
    }
    return "the hour list shows " + std::to_string(shown) + " hour rows in " + std::to_string(days) +
           " days, not " + std::to_string(hourRows) + " in " + std::to_string(daysOfHours);
}

void hourList(benchmark::State& state) {
    dispatch::TestDriver driver;
    const auto manager = stratocore::Stratocore::create(tenDaysOfHours());
    if (const auto fault = hourListFault(manager)) {
        state.SkipWithError(fault->c_str());
        return;
    }
    std::optional<Hosted> list;
    for (auto _ : state) {
        list.emplace(vayuna::DailyForecastView{manager}, phone());
        list->update();
        benchmark::DoNotOptimize(list->render());
        state.PauseTiming(); // taking the screen down is not part of showing it
        list.reset();
        driver.runPending();
        state.ResumeTiming();
    }
}

// The list shown and drawn once; then each scroll by the window's height is one frame of the window.
void hourListScroll(benchmark::State& state) {
    dispatch::TestDriver driver;
    const auto manager = stratocore::Stratocore::create(tenDaysOfHours());
    Hosted list(vayuna::DailyForecastView{manager}, phone());
    list.update();
    benchmark::DoNotOptimize(list.window->renderIfNeeded());
    const auto scroller = ui::firstInSubtree<ui::ScrollView>(list.host->view());
    if (scroller == nullptr || scroller->contentSize().height < 4 * list.window->size().height) {
        state.SkipWithError("the hour list is no scroll view taller than four screens");
        return;
    }
    const double screen = list.window->size().height;
    int step = 0;
    for (auto _ : state) {
        // Down three screens, then back up, one screen a frame.
        const int place = step % 6 < 3 ? step % 6 + 1 : 6 - step % 6 - 1;
        ++step;
        scroller->setContentOffset({0, screen * place});
        benchmark::DoNotOptimize(list.window->renderIfNeeded());
    }
}

// What a unit change draws: nothing, a whole picture of each window, or each window's next frame.
enum class Drawing { none, pictures, frames };

// The three views of the main page, each in its own window, all observing one manager.
class MainPage {
public:
    MainPage(dispatch::TestDriver& driver, std::shared_ptr<stratocore::Stratocore> manager)
        : driver_(driver), manager_(std::move(manager)) {
        views_.emplace_back(vayuna::CurrentWeatherView{manager_, {}, false, 160}, phone());
        views_.emplace_back(vayuna::DailyForecastView{manager_}, phone());
        views_.emplace_back(vayuna::WeeklyForecastView{manager_}, phone());
        driver_.advance(1.5); // past the weekly list's first-day opening
        update(Drawing::none);
    }

    // Flips between metric and imperial through the picker's own write and brings every view up to date.
    void changeUnits(Drawing drawing) {
        vayuna::selectUnits(*manager_, 1 - vayuna::unitSelection(*manager_));
        update(drawing);
    }

    std::size_t evaluations() const {
        std::size_t count = 0;
        for (const auto& view : views_) {
            count += view.host->evaluationCount();
        }
        return count;
    }
    std::size_t viewCount() const { return views_.size(); }

private:
    // Each view re-evaluates at once; the main-loop turn each change also posted then finds nothing to do.
    void update(Drawing drawing) {
        for (auto& view : views_) {
            view.update();
            if (drawing == Drawing::pictures) {
                benchmark::DoNotOptimize(view.render());
            } else if (drawing == Drawing::frames) {
                benchmark::DoNotOptimize(view.window->renderIfNeeded());
            }
        }
        driver_.runPending();
    }

    dispatch::TestDriver& driver_;
    std::shared_ptr<stratocore::Stratocore> manager_;
    std::vector<Hosted> views_;
};

// A change made before timing checks the re-evaluation (and draws the windows' first frames).
void unitChange(benchmark::State& state, Drawing drawing) {
    dispatch::TestDriver driver;
    MainPage page(driver,
                  stratocore::Stratocore::create(stratocore::WeatherData::getSample(Units::imperial)));
    const auto before = page.evaluations();
    page.changeUnits(drawing);
    if (page.evaluations() != before + page.viewCount()) {
        state.SkipWithError("a change of units did not re-evaluate each of the three views once");
        return;
    }
    for (auto _ : state) {
        page.changeUnits(drawing);
    }
}

// Each repetition's mean is one sample of the median and p95.
void repeated(benchmark::internal::Benchmark* timed, int iterations) {
    timed->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(iterations)
        ->Repetitions(15)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("p95", bench::percentile95);
}

} // namespace

// A private device: a unit change stores the preference, never into the developer's own storage. Zone
// and locale are fixed so the hours fall into the same days on every machine.
int main(int argc, char** argv) {
    const bench::ScratchStorage storage("forecast-views-bench");
    foundation::TimeZone::setCurrent(foundation::TimeZone::gmt());
    foundation::Locale::setCurrent(foundation::Locale("en_US"));
    device::DeviceState::shared().setProfile(phone());
    benchmark::Initialize(&argc, argv);
    repeated(benchmark::RegisterBenchmark("hourList", hourList), 2);
    repeated(benchmark::RegisterBenchmark("hourListScroll", hourListScroll), 6);
    repeated(benchmark::RegisterBenchmark("unitChange/layout", unitChange, Drawing::none), 10);
    repeated(benchmark::RegisterBenchmark("unitChange/render", unitChange, Drawing::pictures), 2);
    repeated(benchmark::RegisterBenchmark("unitChange/nextFrame", unitChange, Drawing::frames), 4);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
