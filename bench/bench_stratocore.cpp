// Costs of Stratocore's two hot paths: turning one weather-service answer (25 hours, 10 days) into a
// WeatherData and reading every getter once, as a screen does after each update; and the weather
// history's load and read-modify-write of a history this process wrote (so remembered: no decoding, and
// only the new entry encoded), and its first load in a process, which decodes it. Each is
// reported as the median of several repetitions; the history's size in bytes is printed with it. The
// reference is a bare nlohmann parse of the stored history text, what decoding once began with: the first
// load's ratio to it is the whole decoding's cost against that parse alone.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <sys/resource.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "NetworkManager.h"
#include "WeatherHistory.h"
#include "WeatherKitConversion.h"
#include "foundation/UserDefaults.h"
#include "services/weather/OpenMeteoDecoder.h"
#include "stratocore/DataPersistor.h"
#include "stratocore/WeatherData.h"

#include "BenchSupport.h"

namespace {

using stratocore::WeatherData;
namespace detail = stratocore::detail;

std::string recordedAnswer(const std::string& name) {
    std::ifstream file(std::filesystem::path(STRATOCORE_BENCH_FIXTURES) / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (text.str().empty()) {
        std::fprintf(stderr, "missing recorded answer %s\n", name.c_str());
        std::exit(1);
    }
    return text.str();
}

struct Answers {
    std::string current = recordedAnswer("current.json");
    std::string minutely = recordedAnswer("minutely.json");
    std::string hourly = recordedAnswer("hourly.json");
    std::string daily = recordedAnswer("daily.json");
};

const Answers& answers() {
    static const Answers recorded;
    return recorded;
}

WeatherData convert(const Answers& text) {
    auto current = weather::detail::decodeCurrent(text.current);
    auto minutes = weather::detail::decodeMinute(text.minutely);
    auto hours = weather::detail::decodeHourly(text.hourly);
    auto days = weather::detail::decodeDaily(text.daily);
    if (!current || !minutes || !hours || !days) {
        std::fprintf(stderr, "a recorded answer does not decode\n");
        std::exit(1);
    }
    std::optional<stratocore::WeatherResponse::Minutely> minutely;
    if (*minutes) {
        minutely = detail::makeMinutely(**minutes);
    }
    return WeatherData(WeatherData::Units::metric, "Berlin",
                       {52.52, 13.42, detail::makeCurrently(*current), minutely, detail::makeHourly(*hours),
                        detail::makeDaily(*days)});
}

void readEveryGetter(const WeatherData& data) {
    benchmark::DoNotOptimize(data.minutelySummary());
    benchmark::DoNotOptimize(data.currentTemperature() + data.currentFeelsLikeTemperature() +
                             data.todayMaxTemperature() + data.todayMinTemperature() + data.currentHumidity() +
                             data.precipChance());
    benchmark::DoNotOptimize(data.currentWindDirection());
    benchmark::DoNotOptimize(data.currentWindSpeed());
    benchmark::DoNotOptimize(data.currentSFIcon());
    benchmark::DoNotOptimize(data.currentLegacyIcon());
    benchmark::DoNotOptimize(data.currentDate());
    benchmark::DoNotOptimize(data.dailyData());
    benchmark::DoNotOptimize(data.weeklyData());
    benchmark::DoNotOptimize(data.weeklyDates());
    benchmark::DoNotOptimize(data.widgetSummaryAndObjects());
}

void BM_AnswerToWeatherDataAndEveryGetter(benchmark::State& state) {
    const auto& text = answers();
    for (auto _ : state) {
        readEveryGetter(convert(text));
    }
}
BENCHMARK(BM_AnswerToWeatherDataAndEveryGetter)->Repetitions(9)->ReportAggregatesOnly(true);

// A full history of 200 converted answers.
std::size_t storeFullHistory() {
    const std::vector<WeatherData> history(detail::maximumHistoryLength, convert(answers()));
    if (!detail::saveWeatherHistory(history)) {
        std::abort();
    }
    const auto suite = foundation::UserDefaults::suite(stratocore::DataPersistor::appGroupIdentifier());
    return suite->data("previousWeatherData")->size();
}

void BM_LoadHistoryOf200(benchmark::State& state) {
    const auto bytes = storeFullHistory();
    for (auto _ : state) {
        benchmark::DoNotOptimize(detail::loadWeatherHistory());
    }
    state.counters["history_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LoadHistoryOf200)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The first load of a process: the stored bytes are not the ones this process last read or wrote (another
// program wrote them: the same history, with a space after it every other time), so they are decoded.
void BM_FirstLoadHistoryOf200(benchmark::State& state) {
    const auto bytes = storeFullHistory();
    const auto suite = foundation::UserDefaults::suite(stratocore::DataPersistor::appGroupIdentifier());
    const auto stored = *suite->data("previousWeatherData");
    auto spaced = stored;
    spaced.push_back(' ');
    bool withSpace = false;
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        withSpace = !withSpace;
        if (!suite->set("previousWeatherData", withSpace ? spaced : stored)) {
            std::abort();
        }
        state.ResumeTiming();
        const long faultsBefore = minorFaults();
        const auto history = detail::loadWeatherHistory();
        faults += minorFaults() - faultsBefore;
        if (history.size() != detail::maximumHistoryLength) {
            std::abort();
        }
    }
    state.counters["history_bytes"] = static_cast<double>(bytes);
    // Fresh memory costs more than the copy into it on this machine's VM.
    state.counters["page_faults"] = static_cast<double>(faults) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FirstLoadHistoryOf200)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_ReferenceParseOfTheHistoryText(benchmark::State& state) {
    const auto bytes = storeFullHistory();
    const auto suite = foundation::UserDefaults::suite(stratocore::DataPersistor::appGroupIdentifier());
    const auto stored = suite->data("previousWeatherData");
    for (auto _ : state) {
        benchmark::DoNotOptimize(nlohmann::json::parse(stored->begin(), stored->end()));
    }
    state.counters["history_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReferenceParseOfTheHistoryText)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_AppendToHistoryOf200(benchmark::State& state) {
    const auto bytes = storeFullHistory();
    const auto entry = convert(answers());
    for (auto _ : state) {
        (void)detail::appendToWeatherHistory(entry);
    }
    state.counters["history_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_AppendToHistoryOf200)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's median time, so the run can end with the ratio to the reference.
class MedianReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.aggregate_name == "median") {
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

} // namespace

// The history goes to a scratch storage root, never the developer's own.
int main(int argc, char** argv) {
    const bench::ScratchStorage storage("stratocore-bench");
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto load = reporter.medians.find("BM_FirstLoadHistoryOf200");
    const auto reference = reporter.medians.find("BM_ReferenceParseOfTheHistoryText");
    if (load != reporter.medians.end() && reference != reporter.medians.end() && reference->second > 0) {
        std::printf("first history load / bare nlohmann parse (medians): %.2f\n", load->second / reference->second);
    }
    benchmark::Shutdown();
    return 0;
}
