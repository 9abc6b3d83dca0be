#pragma once

// What several benchmark programs share: the p95 statistic and a private storage root.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <stdlib.h>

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

} // namespace bench
