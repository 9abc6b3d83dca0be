#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

// The layout of the gazetteer index file, shared by the build's converter and the reader. Little-endian
// fixed-size records, every section 4-byte aligned, in this order after the header: places, alternate
// names, regions, countries, name keys, the grid, the string pool.
namespace maps::detail {

static_assert(std::endian::native == std::endian::little, "the index is read in place, little-endian");

inline constexpr char indexMagic[8] = {'V', 'Y', 'G', 'A', 'Z', 'E', 'T', '1'};
inline constexpr std::uint32_t indexVersion = 2;

// One-degree cells: rows northwards from the south pole, columns eastwards from longitude -180.
inline constexpr std::uint32_t gridRows = 180;
inline constexpr std::uint32_t gridColumns = 360;

inline constexpr std::uint16_t noRegion = 0xFFFF;

// A name a place is also known by ranks as if the place had this much fewer inhabitants, so that a
// large city's old or foreign name does not push aside the towns that bear it ("Victoria" is an old
// name of Hong Kong) while a foreign name still finds its city before small towns starting alike
// ("München" finds Munich before Münchenbernsdorf).
inline constexpr std::uint32_t alternateNameRankDivisor = 20;

enum PlaceFlags : std::uint8_t {
    // A section of a town, or a historical, abandoned or destroyed place: found by name, never the
    // locality of a coordinate.
    notALocality = 1 << 0,
    // Another place shares name, region and country: its title carries the coordinate.
    titleWithCoordinate = 1 << 1,
};

struct FileHeader {
    char magic[8];
    std::uint32_t version;
    std::uint32_t headerSize;
    std::uint64_t fileSize;
    // Of every byte after the header.
    std::uint64_t checksum;
    std::uint32_t placeCount;
    std::uint32_t alternateCount;
    std::uint32_t regionCount;
    std::uint32_t countryCount;
    std::uint32_t keyCount;
    std::uint32_t rows;
    std::uint32_t columns;
    std::uint32_t stringsSize;
};
static_assert(sizeof(FileHeader) == 64);

// Places are sorted by grid cell (row-major), then by population, most populous first.
struct PlaceRecord {
    std::int32_t latitudeE5;
    std::int32_t longitudeE5;
    std::uint32_t population;
    std::uint32_t nameOffset;
    std::uint32_t firstAlternate;
    std::uint16_t nameLength;
    std::uint16_t countryIndex;
    std::uint16_t regionIndex;
    std::uint8_t alternateCount;
    std::uint8_t flags;
};
static_assert(sizeof(PlaceRecord) == 28);

struct TextRecord {
    std::uint32_t offset;
    std::uint32_t length;
};
static_assert(sizeof(TextRecord) == 8);

struct RegionRecord {
    TextRecord name;
    TextRecord code;
};

struct CountryRecord {
    TextRecord name;
    char code[2];
    std::uint16_t reserved;
};
static_assert(sizeof(CountryRecord) == 12);

// One folded name or alternate name of a place. Sorted by folded text (bytewise), then rank (highest
// first), then place. The rank is the place's population for its own name and a twentieth of it for an
// alternate name (`alternateNameRankDivisor`).
struct KeyRecord {
    TextRecord folded;
    std::uint32_t placeIndex;
    std::uint32_t rank;
};
static_assert(sizeof(KeyRecord) == 16);

/// A 64-bit checksum of `bytes`: FNV-1a over 8-byte little-endian words, the tail byte by byte.
std::uint64_t indexChecksum(std::span<const std::byte> bytes);

/// The grid cell of a coordinate given in degrees; the poles and the antimeridian fall in the edge cells.
std::uint32_t gridCell(double latitude, double longitude);

} // namespace maps::detail
