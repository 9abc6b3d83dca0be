#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Result.h"
#include "services/maps/Coordinate.h"

namespace maps {

/// What a gazetteer index is made of, before it is laid out.
struct GazetteerSource {
    struct Country {
        std::string code; // ISO 3166-1 alpha-2
        std::string name;
    };
    struct Region {
        std::string countryCode;
        std::string code; // the first-level division code within the country ("11", "TX")
        std::string name;
    };
    struct Place {
        std::string name;
        std::vector<std::string> alternateNames;
        std::string countryCode;
        std::string regionCode;
        std::uint32_t population = 0;
        Coordinate coordinate;
        /// False for sections of towns and for historical places: searchable, never a coordinate's locality.
        bool isLocality = true;
    };

    std::vector<Country> countries;
    std::vector<Region> regions;
    std::vector<Place> places;
};

/// The laid-out index file and what laying it out found in the data.
struct GazetteerIndex {
    std::vector<std::byte> bytes;
    std::size_t placeCount = 0;
    /// Places whose region code names no known region: they are titled without a region.
    std::size_t placesWithoutRegion = 0;
    /// Places dropped because a more populous one had the same name, region, country and coordinate
    /// to two decimals: the same place, listed twice.
    std::size_t duplicatesDropped = 0;
    /// Places whose title carries their coordinate, since others share name, region and country.
    std::size_t titlesWithCoordinate = 0;
};

/// Lays out the index file `Gazetteer` reads. Places with an invalid coordinate, an empty name or an
/// unknown country are an error, as are more countries, regions or alternate names than the format holds.
foundation::Result<GazetteerIndex> writeGazetteerIndex(const GazetteerSource& source);

} // namespace maps
