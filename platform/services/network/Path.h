#pragma once

namespace net {

/// Whether the device can reach the network.
enum class PathStatus { satisfied, unsatisfied };

/// What a path monitor reports.
struct Path {
    PathStatus status = PathStatus::unsatisfied;

    bool operator==(const Path&) const = default;
};

} // namespace net
