#pragma once

// What the benchmarks and the tools share: a private storage root.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <stdlib.h>

#include "foundation/FileLocations.h"

namespace devtools {

/// Points the device's storage at a new scratch folder for its lifetime and removes the folder after, so a
/// benchmark or tool never reads or writes the user's own data. Make it before anything touches storage.
class ScratchStorage {
public:
    explicit ScratchStorage(const std::string& stem) {
        std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(2);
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

} // namespace devtools
