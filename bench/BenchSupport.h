#pragma once

// What several benchmark programs share: the p95 statistic, the frame-time counters and a private
// storage root.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <stdlib.h>

#include <benchmark/benchmark.h>

#include "ScratchStorage.h"

namespace bench {

using devtools::ScratchStorage;

/// The 95th percentile of the repetitions' figures, for `ComputeStatistics("p95", ...)`.
inline double percentile95(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::ranges::sort(sorted);
    return sorted.empty() ? 0.0
                          : sorted[static_cast<std::size_t>(0.95 * static_cast<double>(sorted.size() - 1))];
}

/// Reports the frame times' (ms) count, median, p95 and worst as counters, their names after `prefix`.
inline void reportFrames(benchmark::State& state, std::vector<double> frames, const std::string& prefix = "") {
    std::ranges::sort(frames);
    state.counters[prefix + "frames"] = static_cast<double>(frames.size());
    state.counters[prefix + "median_ms"] = frames.empty() ? 0.0 : frames[frames.size() / 2];
    state.counters[prefix + "p95_ms"] = percentile95(frames);
    state.counters[prefix + "worst_ms"] = frames.empty() ? 0.0 : frames.back();
}

} // namespace bench
