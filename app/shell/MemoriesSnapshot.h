#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "foundation/Date.h"
#include "graphics/Image.h"

namespace vayuna {

/// A dated picture for the memories screen.
class MemoriesSnapshot {
public:
    static std::shared_ptr<MemoriesSnapshot> create(std::optional<gfx::Image> image, foundation::Date date) {
        return std::make_shared<MemoriesSnapshot>(std::move(image), date);
    }
    MemoriesSnapshot(std::optional<gfx::Image> image, foundation::Date date) : image(std::move(image)), date_(date) {}

    std::optional<gfx::Image> image;
    foundation::Date date() const { return date_; }

private:
    foundation::Date date_;
};

using MemoriesSnapshots = std::vector<std::shared_ptr<MemoriesSnapshot>>;

/// The process's recorded snapshots: empty, and nothing in this system adds to it. Main thread only.
MemoriesSnapshots& memoriesSnapshotList();

} // namespace vayuna
