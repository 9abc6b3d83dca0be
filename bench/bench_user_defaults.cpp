// Costs of the defaults store: writes are durable transactions (an fsync each), reads go to SQLite every
// time. Every write benchmark changes the stored value, since SQLite skips rewriting identical content. The atomic-file benchmarks write and read the same 5 MB straight to a file, as the reference the
// store's large-value figures compare against.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include "foundation/AtomicFile.h"
#include "foundation/UserDefaults.h"

namespace {

constexpr std::size_t largeValueSize = 5 * 1024 * 1024;

// A scratch folder of its own for the whole run, removed at exit.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vayuna-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const ScratchFolder& scratch() {
    static ScratchFolder folder;
    return folder;
}

std::shared_ptr<foundation::UserDefaults> store() {
    static auto defaults = foundation::UserDefaults::create(scratch().path() / "bench.sqlite");
    return defaults;
}

const foundation::Data& largeValue() {
    static const foundation::Data bytes = [] {
        foundation::Data data(largeValueSize);
        for (std::size_t i = 0; i < data.size(); ++i) {
            data[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
        }
        return data;
    }();
    return bytes;
}

void requireSuccess(benchmark::State& state, const foundation::Result<void>& outcome) {
    if (!outcome) {
        state.SkipWithError(outcome.error()->localizedDescription().c_str());
    }
}

void setSmallInteger(benchmark::State& state) {
    auto defaults = store();
    std::int64_t counter = 0;
    for (auto _ : state) {
        requireSuccess(state, defaults->set("appLaunchCount", ++counter));
    }
}

void readSmallInteger(benchmark::State& state) {
    auto defaults = store();
    requireSuccess(state, defaults->set("tempScale", 1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(defaults->integer("tempScale"));
    }
}

// Alternates two values: SQLite skips rewriting a row whose new content equals the old, which would
// make a repeated identical write look free.
void setSmallString(benchmark::State& state) {
    auto defaults = store();
    const char* cities[] = {"Paris, Île-de-France, France", "Rome, Lazio, Italy"};
    std::size_t turn = 0;
    for (auto _ : state) {
        requireSuccess(state, defaults->set("cityChosen", cities[++turn % 2]));
    }
}

void readSmallString(benchmark::State& state) {
    auto defaults = store();
    requireSuccess(state, defaults->set("cityChosen", "Paris, Île-de-France, France"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(defaults->string("cityChosen"));
    }
}

void readMissingKey(benchmark::State& state) {
    auto defaults = store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(defaults->object("never written"));
    }
}

void setLargeData(benchmark::State& state) {
    auto defaults = store();
    foundation::Data bytes = largeValue();
    for (auto _ : state) {
        // A different first byte each time, so every write really replaces the row (see above).
        state.PauseTiming();
        ++bytes[0];
        foundation::PropertyList value(bytes);
        state.ResumeTiming();
        requireSuccess(state, defaults->set("previousWeatherData", value));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * largeValueSize));
}

void readLargeData(benchmark::State& state) {
    auto defaults = store();
    requireSuccess(state, defaults->set("previousWeatherData", largeValue()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(defaults->data("previousWeatherData"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * largeValueSize));
}

void referenceAtomicFileWrite(benchmark::State& state) {
    const auto file = scratch().path() / "reference.bin";
    for (auto _ : state) {
        requireSuccess(state, foundation::writeFileAtomically(file, largeValue()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * largeValueSize));
}

void referenceFileRead(benchmark::State& state) {
    const auto file = scratch().path() / "reference.bin";
    requireSuccess(state, foundation::writeFileAtomically(file, largeValue()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(foundation::readFile(file, largeValueSize));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * largeValueSize));
}

} // namespace

BENCHMARK(setSmallInteger)->Unit(benchmark::kMicrosecond);
BENCHMARK(readSmallInteger)->Unit(benchmark::kMicrosecond);
BENCHMARK(setSmallString)->Unit(benchmark::kMicrosecond);
BENCHMARK(readSmallString)->Unit(benchmark::kMicrosecond);
BENCHMARK(readMissingKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(setLargeData)->Unit(benchmark::kMillisecond);
BENCHMARK(readLargeData)->Unit(benchmark::kMillisecond);
BENCHMARK(referenceAtomicFileWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(referenceFileRead)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
