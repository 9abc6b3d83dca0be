/*
 * Computes the index checksum and the one-degree grid cell of a coordinate.
 */
#include "services/maps/GazetteerFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace maps::detail {

std::uint64_t indexChecksum(std::span<const std::byte> bytes) {
    constexpr std::uint64_t prime = 0x100000001b3;
    std::uint64_t hash = 0xcbf29ce484222325;
    std::size_t at = 0;
    // Words are read by memcpy, so the bytes need no alignment; an empty span returns the starting
    // value unchanged.
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        hash = (hash ^ word) * prime;
    }
    for (; at < bytes.size(); ++at) {
        hash = (hash ^ static_cast<std::uint64_t>(bytes[at])) * prime;
    }
    return hash;
}

std::uint32_t gridCell(double latitude, double longitude) {
    // Latitude 48.85 and longitude 2.35 give row 138, column 182 and cell 49,862; latitude 90
    // gives row 180, which is clamped to 179.
    const auto row = std::clamp(static_cast<int>(std::floor(latitude + 90)), 0, int(gridRows) - 1);
    const auto column = std::clamp(static_cast<int>(std::floor(longitude + 180)), 0, int(gridColumns) - 1);
    return static_cast<std::uint32_t>(row) * gridColumns + static_cast<std::uint32_t>(column);
}

} // namespace maps::detail
