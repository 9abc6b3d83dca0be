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

#include "foundation/FileLocations.h"

namespace bench {

/// The 95th percentile of the repetitions' figures, for `ComputeStatistics("p95", ...)`.
inline double percentile95(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::ranges::sort(sorted);
    return sorted.empty() ? 0.0
                          : sorted[static_cast<std::size_t>(0.95 * static_cast<double>(sorted.size() - 1))];
}

/// Points the device's storage at a new scratch folder for its lifetime and removes the folder after, so a
/// benchmark never reads or writes the developer's own data. Make it before anything touches storage.
class ScratchStorage {
public:
    explicit ScratchStorage(const std::string& stem = "vayuna-bench") {
        std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        root_ = pattern;
        foundation::FileLocations::setStorageRoot(root_);
    }
    ~ScratchStorage() {
        foundation::FileLocations::setStorageRoot(std::nullopt);
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    ScratchStorage(const ScratchStorage&) = delete;
    ScratchStorage& operator=(const ScratchStorage&) = delete;

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

} // namespace bench
