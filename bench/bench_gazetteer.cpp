// Costs of the gazetteer index: opening it (map, checks, checksum), the memory it keeps resident, and
// name completion over the whole index for prefixes of 1 to 6 letters, beside an unindexed scan of the
// same folded names, and the search completer's whole round (fragment set, answer delivered on the main
// queue). Completion's figures are per query: p50 and p99 over every query of the run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "dispatch/RunLoop.h"
#include "foundation/Bundle.h"
#include "services/maps/Gazetteer.h"
#include "services/maps/SearchCompleter.h"
#include "services/maps/NameFolding.h"

namespace {

constexpr std::size_t completionLimit = 10;

const maps::Gazetteer& gazetteer() {
    static const auto shared = maps::Gazetteer::shared();
    if (!shared) {
        std::fprintf(stderr, "bench_gazetteer: %s\n", shared.error()->localizedDescription().c_str());
        std::exit(1);
    }
    return **shared;
}

struct FoldedName {
    std::string folded;
    std::uint32_t population = 0;
};

// The folded names of every place whose name starts with a Latin letter or a digit: what the scan reads.
const std::vector<FoldedName>& scanTable() {
    static const auto table = [] {
        std::vector<FoldedName> names;
        for (char first : std::string("abcdefghijklmnopqrstuvwxyz0123456789")) {
            for (const auto& place : gazetteer().placesWithPrefix(std::string(1, first), 1'000'000)) {
                names.push_back({maps::foldedName(place.name), place.population});
            }
        }
        return names;
    }();
    return table;
}

// What people type: the first `length` letters of the most populous places' names, for every letter.
std::vector<std::string> prefixesOfLength(std::size_t length) {
    std::vector<std::string> prefixes;
    for (char first : std::string("abcdefghijklmnopqrstuvwxyz")) {
        for (const auto& place : gazetteer().placesWithPrefix(std::string(1, first), 40)) {
            const auto folded = maps::foldedName(place.name);
            if (folded.size() >= length) {
                prefixes.push_back(folded.substr(0, length));
            }
        }
    }
    return prefixes;
}

double percentile(std::vector<double> values, double fraction) {
    std::ranges::sort(values);
    return values.empty() ? 0 : values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

template <typename Query>
void timeQueries(benchmark::State& state, const Query& query) {
    const auto prefixes = prefixesOfLength(static_cast<std::size_t>(state.range(0)));
    std::vector<double> microseconds;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& prefix = prefixes[next++ % prefixes.size()];
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(query(prefix));
        microseconds.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["p50_us"] = percentile(microseconds, 0.50);
    state.counters["p99_us"] = percentile(microseconds, 0.99);
}

void completion(benchmark::State& state) {
    gazetteer();
    timeQueries(state, [](const std::string& prefix) { return gazetteer().placesWithPrefix(prefix, completionLimit); });
}

struct AnswerCounter final : maps::SearchCompleterDelegate {
    std::size_t answers = 0;
    void completerDidUpdateResults(maps::SearchCompleter& completer) override {
        answers += completer.results().size();
    }
};

// What the city search pays per keystroke: the fragment set, the lookup, the completions made and
// delivered on the main queue.
void completerRound(benchmark::State& state) {
    gazetteer();
    const auto counter = std::make_shared<AnswerCounter>();
    const auto completer = maps::SearchCompleter::create();
    completer->setDelegate(counter);
    completer->setResultTypes(maps::SearchCompleter::query);
    timeQueries(state, [&](const std::string& prefix) {
        // The same fragment twice in a row would start no query.
        completer->setQueryFragment(completer->queryFragment() == prefix ? prefix + " " : prefix);
        dispatch::RunLoop::main().runPending();
        return counter->answers;
    });
}

// The same answer without the sorted keys: every folded name read, the most populous kept.
void unindexedScan(benchmark::State& state) {
    const auto& table = scanTable();
    timeQueries(state, [&table](const std::string& prefix) {
        const auto folded = maps::foldedName(prefix);
        std::vector<const FoldedName*> best;
        for (const auto& name : table) {
            if (name.folded.starts_with(folded)) {
                best.push_back(&name);
            }
        }
        const auto kept = std::min(best.size(), completionLimit);
        std::partial_sort(best.begin(), best.begin() + static_cast<std::ptrdiff_t>(kept), best.end(),
                          [](const FoldedName* a, const FoldedName* b) { return a->population > b->population; });
        best.resize(kept);
        return best;
    });
}

void openIndex(benchmark::State& state) {
    const auto path = foundation::Bundle::main()->pathForResource("gazetteer", "index");
    if (!path) {
        state.SkipWithError("no gazetteer index in the bundle");
        return;
    }
    for (auto _ : state) {
        auto opened = maps::Gazetteer::open(*path);
        benchmark::DoNotOptimize(opened);
    }
}

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// The memory one opened index keeps: its pages are all read by the checks, so all are resident.
void residentSize(benchmark::State& state) {
    const auto path = foundation::Bundle::main()->pathForResource("gazetteer", "index");
    if (!path) {
        state.SkipWithError("no gazetteer index in the bundle");
        return;
    }
    long grown = 0;
    std::size_t fileSize = 0;
    for (auto _ : state) {
        const auto before = residentKilobytes();
        auto opened = maps::Gazetteer::open(*path);
        grown = residentKilobytes() - before;
        fileSize = opened ? (*opened)->indexSize() : 0;
    }
    state.counters["resident_kB"] = static_cast<double>(grown);
    state.counters["file_kB"] = static_cast<double>(fileSize) / 1024;
}

} // namespace

BENCHMARK(openIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(residentSize)->Iterations(1);
BENCHMARK(completion)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK(completerRound)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK(unindexedScan)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
